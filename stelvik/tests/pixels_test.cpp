// The editor's pixel services without a window: the hit map, the insertion
// search on the hidden outline, the drawing and the background bitmap check.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <map>
#include <string>
#include <vector>

#include "stelvik/bitmap.h"
#include "support/bitmap_bytes.h"
#include "stelvik/drawing.h"
#include "stelvik/hitmap.h"
#include "testing/temp_dir.h"

namespace {

using namespace stelvik;
using platform::Canvas;
using platform::TColor;

// Builds a DotList in the given order, so a point's index is its position in the vector; the hit
// maps below report these indices.
DotList Dots(const std::vector<Point>& points) {
  DotList dots;
  for (const Point& p : points) dots.AddDot(p.x, p.y);
  return dots;
}

// The canvas as rows of characters, one per pixel, by colour.
std::vector<std::string> Picture(const Canvas& canvas, const std::map<TColor, char>& legend) {
  // Each pixel becomes its legend letter, or '?' for a colour the legend lacks, so an unexpected
  // colour shows in the failing row.
  std::vector<std::string> rows;
  for (int y = 0; y < canvas.Height(); ++y) {
    std::string row;
    for (int x = 0; x < canvas.Width(); ++x) {
      const auto found = legend.find(canvas.Pixel(x, y));
      row += found == legend.end() ? '?' : found->second;
    }
    rows.push_back(row);
  }
  return rows;
}

// ---------------------------------------------------------------------------
// Hit map

TEST(HitMap, EachPointOwnsItsSquareAndTheLaterPointWins) {
  HitMap map;
  map.Reset(40, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(map(x, y), -1);

  DotList dots = Dots({{10, 10}, {15, 12}, {30, 20}});
  // With a count of 1 only point 0 is stamped. Its square spans three pixels on each side, x and y
  // from 7 to 13, so (6,10) and (14,10) stay -1.
  MakeHitMap(map, dots, 1, 40, 30);
  EXPECT_EQ(map(7, 7), 0);
  EXPECT_EQ(map(13, 13), 0);
  EXPECT_EQ(map(6, 10), -1);
  EXPECT_EQ(map(14, 10), -1);

  // With all three stamped in index order, point 1's square (x 12 to 18, y 9 to 15) overlaps point
  // 0's, and the later stamp owns the overlap.
  MakeHitMap(map, dots, 3, 40, 30);
  EXPECT_EQ(map(12, 10), 1);  // in both squares: the higher position
  EXPECT_EQ(map(11, 9), 0);   // only in point 0's
  EXPECT_EQ(map(30, 20), 2);

  // Stamped by the editor when a point is appended: over what was there.
  map.Stamp({11, 11}, 0);
  // The stamp at (11,11) covers 8 to 14 on each axis, so it takes (12,10) back from point 1.
  EXPECT_EQ(map(12, 10), 0);

  // Outside the map, as after a switch to a smaller image: no point, and
  // writes there are skipped.
  EXPECT_EQ(map(-1, 5), -1);
  EXPECT_EQ(map(40, 5), -1);
  EXPECT_EQ(map(5, 30), -1);
  // This square would reach 36 to 42 and 26 to 32. The cells past the 40 by 30 map are skipped,
  // while the corner itself is written.
  map.Stamp({39, 29}, 2);
  EXPECT_EQ(map(39, 29), 2);

  // ClearEntries sets the cells back to -1 but keeps the map's size.
  map.ClearEntries();
  EXPECT_EQ(map(30, 20), -1);
  EXPECT_EQ(map.Width(), 40);
}

TEST(HitMap, LeavesTheClosingCopyOut) {
  // The closing copy of point 0 must not own point 0's square.
  DotList dots = Dots({{10, 10}, {30, 10}, {30, 25}, {10, 10}});
  HitMap map;
  MakeHitMap(map, dots, 3, 50, 40);
  EXPECT_EQ(map(10, 10), 0);
}

// ---------------------------------------------------------------------------
// Insertion search

class Insertion : public ::testing::Test {
 protected:
  // The outline as the editor leaves it closed: the hidden outline drawn,
  // the hit map made.
  void Close(const std::vector<Point>& points) {
    // Rebuilds everything a search reads from the points: the hidden outline on a 120 by 90 canvas
    // and a hit map stamped with every dot.
    dots = Dots(points);
    hidden.SetSize(120, 90);
    DrawHiddenOutline(hidden, dots);
    MakeHitMap(map, dots, dots.Count(), 120, 90);
  }
  // Mode 0 moves q in place onto a neighbouring black pixel and returns 1, or returns -1 when
  // there is none.
  int32_t Snap(Point& q) { return FindInsertPosition(hidden, map, dots.Count(), q, 0); }
  int32_t PositionFor(Point q) {
    // The mode 1 search starts from a pixel on the line. PositionFor therefore snaps its own copy
    // of q first and fails the test if the snap does not land.
    EXPECT_EQ(Snap(q), 1);
    return FindInsertPosition(hidden, map, dots.Count(), q, 1);
  }

  DotList dots;
  Canvas hidden;
  HitMap map;
};

TEST_F(Insertion, SnapsToTheFirstBlackNeighbourClockwiseFromNorth) {
  hidden.SetSize(10, 10);
  hidden.SetPixel(5, 4, 0);  // north
  hidden.SetPixel(6, 5, 0);  // east
  Point q{5, 5};
  // Both north and east are black; north is tried first, so q moves there.
  EXPECT_EQ(FindInsertPosition(hidden, map, 3, q, 0), 1);
  EXPECT_EQ(q, (Point{5, 4}));

  Point far{1, 8};
  // (1,8) has no black neighbour, so the search gives -1 and leaves the point where it was.
  EXPECT_EQ(FindInsertPosition(hidden, map, 3, far, 0), -1);
  EXPECT_EQ(far, (Point{1, 8}));
  EXPECT_EQ(FindInsertPosition(hidden, map, 3, far, 2), -1);
}

// Each probe sits one pixel off a side, so the snap lands on that side's black line and the result
// is the index of the point ending that segment.
TEST_F(Insertion, FindsThePointAfterTheClickedSegment) {
  // Six points clockwise on the screen.
  Close({{10, 10}, {50, 10}, {100, 10}, {100, 70}, {50, 70}, {10, 70}});
  EXPECT_EQ(PositionFor({30, 11}), 1);   // between 0 and 1
  EXPECT_EQ(PositionFor({75, 9}), 2);    // between 1 and 2
  EXPECT_EQ(PositionFor({101, 40}), 3);  // between 2 and 3
  EXPECT_EQ(PositionFor({70, 71}), 4);   // between 3 and 4
  EXPECT_EQ(PositionFor({11, 40}), 6);   // the closing segment: after the last point
}

TEST_F(Insertion, InsertsNothingWhenTheTracesDoNotEndOnNeighbours) {
  Close({{10, 10}, {100, 10}, {100, 70}, {10, 70}});
  // A stray black line from point 0 straight to point 2: its ends are not
  // neighbours on the outline.
  hidden.SetPenColor(0);
  hidden.MoveTo(10, 10);
  hidden.LineTo(100, 70);
  // At x = 55 the stray line runs near y = 40, far from every side of the rectangle. The snap
  // lands on the stray line, and its traces end at points 0 and 2.
  Point q{55, 39};
  ASSERT_EQ(Snap(q), 1);
  EXPECT_EQ(FindInsertPosition(hidden, map, 4, q, 1), -1);
}

TEST_F(Insertion, EndsTracesThatReachNoPoint) {
  hidden.SetSize(60, 40);
  hidden.SetBrushColor(0xFFFFFF);
  // The canvas is white everywhere, so only the loop and the dead-end line drawn next are black.
  hidden.FillRect(0, 0, 60, 40);
  // A closed loop of black that no point's square covers, and a dead end.
  hidden.SetPenColor(0);
  const std::vector<QPoint> loop = {{5, 5}, {25, 5}, {25, 25}, {5, 25}, {5, 5}};
  hidden.Polyline(loop);
  hidden.MoveTo(40, 30);
  hidden.LineTo(55, 30);
  // Point 0's square (52 to 58 by 27 to 33) covers the line's east end. The squares of the other
  // two points lie clear of both the loop and the line.
  dots = Dots({{55, 30}, {58, 5}, {35, 5}});
  MakeHitMap(map, dots, 3, 60, 40);

  // (15,6) snaps onto the loop's top side. The trace goes round a loop that no square touches, yet
  // the search still ends and gives -1.
  Point onLoop{15, 6};
  ASSERT_EQ(Snap(onLoop), 1);
  EXPECT_EQ(FindInsertPosition(hidden, map, 3, onLoop, 1), -1);
  // This probe is below the dead-end line. One end of the line reaches point 0's square, but the
  // other stops at x = 40 with no point, and one end alone inserts nothing.
  Point nearDeadEnd{44, 31};
  ASSERT_EQ(Snap(nearDeadEnd), 1);
  EXPECT_EQ(FindInsertPosition(hidden, map, 3, nearDeadEnd, 1), -1);
}

// A trace stops at a dead end, however large the image; and the second
// trace does not run once the first has found no point.
TEST_F(Insertion, ATraceStopsAtADeadEndAndTheSecondOnlyFollowsAFind) {
  struct Case {
    Point point;  // at one end of a line from (40, 30) to (54, 30)
    SegmentEnds ends;
  };
  // From (44, 30) the first trace heads east, the second west; a point's
  // square reaches three pixels towards the line.
  for (const Case& c : {Case{{55, 30}, {0, -1, 8 + 4}}, Case{{39, 30}, {-1, -1, 10}}}) {
    // A large canvas makes a trace that ran on past the dead end show in the step count.
    hidden.SetSize(2000, 2000);
    hidden.SetBrushColor(0xFFFFFF);
    hidden.FillRect(0, 0, 2000, 2000);
    hidden.SetPenColor(0);
    hidden.MoveTo(40, 30);
    hidden.LineTo(55, 30);
    dots = Dots({c.point});
    MakeHitMap(map, dots, 1, 2000, 2000);
    // (44,31) snaps north onto the line at (44,30), where both traces start.
    Point q{44, 31};
    ASSERT_EQ(Snap(q), 1);
    // With the point at (55,30), its square starts at x = 52. The eastward trace from (44,30)
    // finds point 0 in 8 steps, and the westward one runs 4 steps to the dead end at 40, giving 12
    // steps and b = -1. With the point at (39,30), the eastward trace reaches the line's end at 54
    // in 10 steps with no point, and the second trace is not run.
    const SegmentEnds ends = TraceSegmentEnds(hidden, map, q);
    EXPECT_EQ(ends.a, c.ends.a) << c.point.x;
    EXPECT_EQ(ends.b, c.ends.b) << c.point.x;
    EXPECT_EQ(ends.steps, c.ends.steps) << c.point.x;
    EXPECT_EQ(FindInsertPosition(hidden, map, 1, q, 1), -1);
  }
}

// ---------------------------------------------------------------------------
// Drawing

constexpr TColor kBlack = 0x000000;

// Maps each expected colour to its letter in the pictures. Here red is 0x0000FF in the low byte,
// as the tests' own red shows.
const std::map<TColor, char> kLegend = {
    {kBlack, '.'},    {0x0000FF, 'r'}, {0xFF0000, 'b'}, {0x00FFFF, 'y'}, {0xFFFF00, 'a'},
    {0xFFFF00 ^ 0xFFFFFF, 'R'},        {0xFFFFFF, 'w'}, {0x00FFFF ^ 0xFFFFFF, 'B'}};

// Sizes the canvas and fills it black, then returns it so that a test can draw on a fresh canvas
// in the same expression.
Canvas& Black(Canvas& canvas, int width, int height) {
  canvas.SetSize(width, height);
  canvas.SetBrushColor(kBlack);
  canvas.FillRect(0, 0, width, height);
  return canvas;
}

TEST(Drawing, OutlineWithItsLastSegmentAndThePoints) {
  OutlineDocument doc;
  doc.dots = Dots({{2, 2}, {9, 2}, {9, 6}});
  HitMap map;
  MakeHitMap(map, doc.dots, 3, 12, 9);
  Canvas canvas;
  // The pointer at (0,8) falls in none of the three 7 by 7 squares, so DrawDots highlights
  // nothing.
  EditorView view{kEntering, 0, {0, 8}, VertexMode::Move};  // the pointer on no point
  DrawLineSet(Black(canvas, 12, 9), 0, doc, view, kDefaultDrawColors);
  // Lines exclude their last point; the segment back to point 0 is aqua
  // while entering.
  EXPECT_EQ(Picture(canvas, kLegend), (std::vector<std::string>{
                                          "............",
                                          "............",
                                          "..yyyyyyyy..",
                                          "...aa....y..",
                                          ".....aa..y..",
                                          ".......aay..",
                                          ".........a..",
                                          "............",
                                          "............",
                                      }));
  // Each point is a 4 by 4 square from two pixels above and left of it to one below and right, so
  // point 0 at (2,2) fills 0 to 3. Point 0 is blue and the others red, drawn over the lines.
  DrawDots(canvas, doc.dots, map, view, kDefaultDrawColors);
  EXPECT_EQ(Picture(canvas, kLegend), (std::vector<std::string>{
                                          "bbbb...rrrr.",
                                          "bbbb...rrrr.",
                                          "bbbbyyyrrrr.",
                                          "bbbba..rrrr.",
                                          ".....aarrrr.",
                                          ".......rrrr.",
                                          ".......rrrr.",
                                          ".......rrrr.",
                                          "............",
                                      }));

  // Closed, the last segment takes the line colour.
  view.state = kClosed;
  DrawLineSet(Black(canvas, 12, 9), 0, doc, view, kDefaultDrawColors);
  // (3,3) lies on the closing segment, which is now yellow instead of aqua.
  EXPECT_EQ(canvas.Pixel(3, 3), 0x00FFFFu);
}

TEST(Drawing, TheRubberBandRunsThroughThePointer) {
  OutlineDocument doc;
  doc.dots = Dots({{1, 1}, {6, 1}});
  Canvas canvas;
  const EditorView entering{kEntering, 0, {6, 5}, VertexMode::Move};
  // While entering, aqua joins the pointer at (6,5) to point 1 and to point 0. It is drawn after
  // the yellow segment, as the aqua at (1,1) shows.
  DrawLineSet(Black(canvas, 8, 7), 2, doc, entering, kDefaultDrawColors);
  EXPECT_EQ(Picture(canvas, kLegend), (std::vector<std::string>{
                                          "........",
                                          ".ayyyy..",
                                          "..a...a.",
                                          "...aa.a.",
                                          ".....aa.",
                                          "......a.",
                                          "........",
                                      }));
  // Moving point 1 of an open outline of two: the band from point 0 through
  // the pointer back to point 0, in the inverted line colour.
  const EditorView moving{kMovingOpen, 1, {6, 5}, VertexMode::Move};
  DrawLineSet(Black(canvas, 8, 7), 2, doc, moving, kDefaultDrawColors);
  EXPECT_EQ(canvas.Pixel(3, 3), 0xFF0000u);  // 0x00FFFF inverted
  // The segment from point 0 to point 1 keeps the plain line colour; only the band changes.
  EXPECT_EQ(canvas.Pixel(2, 1), 0x00FFFFu);
}

TEST(Drawing, HighlightsOnlyThePointTheHitMapFound) {
  DotList dots = Dots({{4, 4}, {12, 4}, {12, 10}});
  HitMap map;
  // Point 0's square spans 1 to 7 on both axes and point 1's spans 9 to 15 by 1 to 7. Each case
  // puts the pointer in one of them or in neither.
  MakeHitMap(map, dots, 3, 16, 14);
  Canvas canvas;
  struct Case {
    uint8_t state;
    VertexMode mode;
    Point pointer;
    TColor point0, point1;
  };
  const TColor red = 0x0000FF, blue = 0xFF0000;
  const Case cases[] = {
      {kEntering, VertexMode::Move, {13, 5}, blue, red ^ 0xFFFFFF},  // red shows as 0xFFFF00
      {kEntering, VertexMode::Move, {3, 3}, blue ^ 0xFFFFFF, red},   // blue as 0x00FFFF
      {kClosed, VertexMode::Delete, {13, 5}, blue, red ^ 0xFFFFFF},
      {kClosed, VertexMode::Create, {13, 5}, blue, red},
      {kMovingOpen, VertexMode::Move, {13, 5}, blue, red},
      {kEntering, VertexMode::Move, {8, 12}, blue, red},   // on no square: h = -1
      {kEntering, VertexMode::Move, {40, 40}, blue, red},  // outside the map
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.state) << " at " << c.pointer.x << "," << c.pointer.y);
    // The canvas is repainted black for every case, so no earlier case's colours remain, and the
    // view always carries index 0.
    DrawDots(Black(canvas, 16, 14), dots, map, {c.state, 0, c.pointer, c.mode}, kDefaultDrawColors);
    EXPECT_EQ(canvas.Pixel(4, 4), c.point0);
    EXPECT_EQ(canvas.Pixel(12, 4), c.point1);
  }
}

TEST(Drawing, CapEdgesInTheLineColour) {
  OutlineDocument doc;
  doc.vertices.AddVertex(1, 1);
  doc.vertices.AddVertex(5, 1);
  doc.vertices.AddVertex(1, 4);
  doc.edges.AddEdge(0, 1);
  doc.edges.AddEdge(2, 0);
  Canvas canvas;
  DrawColors colors = kDefaultDrawColors;
  // A white line colour tells the cap edges apart from the default yellow lines.
  colors[kNormalLine] = 0xFFFFFF;
  // Each edge is drawn between vertex positions without its last pixel: edge 0 to 1 fills x 1 to 4
  // on row 1, and edge 2 to 0 fills rows 4 to 2 of column 1.
  DrawLineSet(Black(canvas, 7, 6), 1, doc, {kBuilt, 0, {}, VertexMode::Move}, colors);
  EXPECT_EQ(Picture(canvas, kLegend), (std::vector<std::string>{
                                          ".......",
                                          ".wwww..",
                                          ".w.....",
                                          ".w.....",
                                          ".w.....",
                                          ".......",
                                      }));
}

TEST(Drawing, HiddenOutlineIsABlackLineOnARedBandOnWhite) {
  Canvas hidden(12, 10);
  // A width set before the call does not survive it: the pen ends at width 1 and black, as checked
  // below.
  hidden.SetPenWidth(3);
  DrawHiddenOutline(hidden, Dots({{2, 2}, {9, 2}, {9, 7}, {2, 7}}));
  // A red band three pixels across is drawn along each side, then the one-pixel black outline
  // along its centre. Along the top this gives row 1 red, row 2 black and row 3 red.
  EXPECT_EQ(Picture(hidden, kLegend), (std::vector<std::string>{
                                          "wwwwwwwwwwww",
                                          "wrrrrrrrrrrw",
                                          "wr........rw",
                                          "wr.rrrrrr.rw",
                                          "wr.rwwwwr.rw",
                                          "wr.rwwwwr.rw",
                                          "wr.rrrrrr.rw",
                                          "wr........rw",
                                          "wrrrrrrrrrrw",
                                          "wwwwwwwwwwww",
                                      }));
  EXPECT_EQ(hidden.PenWidth(), 1);
  EXPECT_EQ(hidden.PenColor(), kBlack);
}

// ---------------------------------------------------------------------------
// Background bitmap

std::string BmpBytes(int width, int height) {
  // Writes a real BMP through Qt's encoder in one colour with a red top-left pixel, so decoding
  // can be checked for orientation as well as size.
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(qRgb(10, 20, 30));
  picture.setPixel(0, 0, qRgb(255, 0, 0));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(picture.save(&buffer, "BMP"));
  return bytes.toStdString();
}

// Writes the value as four little-endian bytes, the byte order of BMP header fields.
void Put32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// Passes the bytes with their own length as the file size, the two things CheckBitmapHeader
// compares.
BitmapStatus Check(const std::string& bytes, BitmapSize& size) {
  return CheckBitmapHeader(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                           static_cast<int64_t>(bytes.size()), size);
}

// The patches follow the standard BMP layout: pixel data offset at 10, info header size at 14,
// width at 18, height at 22, bits a pixel at 28 and compression at 30.
TEST(Bitmap, ChecksTheHeadersAgainstTheFile) {
  const std::string good = BmpBytes(5, 3);
  BitmapSize size;
  ASSERT_EQ(Check(good, size), BitmapStatus::Loaded);
  EXPECT_EQ(size.width, 5);
  EXPECT_EQ(size.height, 3);

  struct Case {
    const char* name;
    std::string bytes;
    BitmapStatus expected;
  };
  std::vector<Case> cases = {
      {"empty", "", BitmapStatus::NotBitmap},
      {"other signature", "PNG" + good.substr(3), BitmapStatus::NotBitmap},
      {"file header only", good.substr(0, 14), BitmapStatus::Truncated},
      {"info header cut", good.substr(0, 30), BitmapStatus::Truncated},
      {"last row cut", good.substr(0, good.size() - 1), BitmapStatus::Truncated},
  };
  const auto patched = [&good](size_t at, uint32_t value) {
    std::string bytes = good;
    Put32(bytes, at, value);
    return bytes;
  };
  // 41 matches no info header size, so the file is not read as a bitmap.
  cases.push_back({"unknown info header", patched(14, 41), BitmapStatus::NotBitmap});
  cases.push_back({"width 0", patched(18, 0), BitmapStatus::NotBitmap});
  cases.push_back({"negative width", patched(18, uint32_t(-5)), BitmapStatus::NotBitmap});
  cases.push_back({"height 0", patched(22, 0), BitmapStatus::NotBitmap});
  cases.push_back({"wider than 8192", patched(18, 8193), BitmapStatus::TooLarge});
  // A negative height marks a top-down bitmap. Its size is taken without the sign, so 8193 rows
  // are still too many.
  cases.push_back({"higher than 8192, top down", patched(22, uint32_t(-8193)), BitmapStatus::TooLarge});
  // 0x80000000 is the lowest int32, and its negation does not fit. It counts as too large rather
  // than wrapping to a small height.
  cases.push_back({"the lowest height", patched(22, 0x80000000u), BitmapStatus::TooLarge});
  // A width of 8192 with a height of 3 passes the bounds, so the check goes on to find the pixel
  // rows missing from the file.
  cases.push_back({"8192 a side without the pixels", patched(18, 8192), BitmapStatus::Truncated});
  const auto sized = [&good](uint32_t width, uint32_t height) {
    std::string bytes = good;
    Put32(bytes, 18, width);
    Put32(bytes, 22, height);
    return bytes;
  };
  cases.push_back({"8192 x 2048 without the pixels", sized(8192, 2048), BitmapStatus::Truncated});
  // 8192 x 2048 = 16,777,216 pixels is within the limit. 8192 x 2049 and 4097 x 4096 = 16,781,312
  // exceed it, even though each side is within 8192.
  cases.push_back({"8192 x 2049", sized(8192, 2049), BitmapStatus::TooManyPixels});
  cases.push_back({"4097 x 4096, top down", sized(4097, uint32_t(-4096)), BitmapStatus::TooManyPixels});
  // These run-length files are 64 bytes at any size, so only the pixel count can refuse them. 4096
  // a side is exactly 16,777,216 pixels and loads.
  cases.push_back({"8192 a side, run-length coded", testing_support::RunLengthBitmap(8192, 8192), BitmapStatus::TooManyPixels});
  cases.push_back({"4096 a side, run-length coded", testing_support::RunLengthBitmap(4096, 4096), BitmapStatus::Loaded});
  // Pixels that start at the file's end leave no room for a single row.
  cases.push_back({"pixels beyond the end", patched(10, uint32_t(good.size())), BitmapStatus::Truncated});
  // Offset 20 points inside the headers themselves, so the file is not taken as a bitmap.
  cases.push_back({"pixels inside the headers", patched(10, 20), BitmapStatus::NotBitmap});
  cases.push_back({"compressed as JPEG", patched(30, 4), BitmapStatus::NotBitmap});
  std::string bitCount = good;
  // Only the low byte of the bit count changes, and 7 is not a pixel depth that BMP allows.
  bitCount[28] = 7;
  cases.push_back({"7 bits a pixel", bitCount, BitmapStatus::NotBitmap});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Check(c.bytes, size), c.expected);
  }
}

// LoadBitmapFile is checked on a real file, on narrower formats, and on three failures that must
// leave the target image as it was.
TEST(Bitmap, DecodesAFileOnceAndRefusesOthers) {
  TempDir dir;
  TempDir::Write(dir / "good.bmp", BmpBytes(7, 4));
  QImage picture;
  ASSERT_EQ(LoadBitmapFile(QString::fromStdString(dir / "good.bmp"), picture), BitmapStatus::Loaded);
  EXPECT_EQ(picture.size(), QSize(7, 4));
  EXPECT_EQ(picture.format(), QImage::Format_RGB32);
  EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(picture.pixel(6, 3), qRgb(10, 20, 30));

  // A bitmap of fewer bits a pixel is kept as decoded, not widened.
  for (QImage::Format format : {QImage::Format_Indexed8, QImage::Format_Mono}) {
    // Threshold dithering gives a fixed result. Comparing both images in RGB32 below compares
    // colours rather than palette indices.
    QImage narrow = picture.convertToFormat(format, Qt::ThresholdDither);
    ASSERT_TRUE(narrow.save(QString::fromStdString(dir / "narrow.bmp"), "BMP"));
    QImage kept;
    ASSERT_EQ(LoadBitmapFile(QString::fromStdString(dir / "narrow.bmp"), kept), BitmapStatus::Loaded);
    EXPECT_EQ(kept.format(), format);
    EXPECT_EQ(kept.size(), QSize(7, 4));
    EXPECT_EQ(kept.convertToFormat(QImage::Format_RGB32), narrow.convertToFormat(QImage::Format_RGB32));
  }

  // These are PNG bytes under a .bmp name, so the file is judged by its contents, not its
  // extension.
  QImage png(4, 4, QImage::Format_RGB32);
  png.fill(Qt::white);
  ASSERT_TRUE(png.save(QString::fromStdString(dir / "png.bmp"), "PNG"));
  // The first 60 bytes keep the headers but hold far fewer bytes than 7 by 4 pixels need.
  const std::string cut = BmpBytes(7, 4).substr(0, 60);
  TempDir::Write(dir / "cut.bmp", cut);
  QImage untouched = picture;
  EXPECT_EQ(LoadBitmapFile(QString::fromStdString(dir / "png.bmp"), picture), BitmapStatus::NotBitmap);
  EXPECT_EQ(LoadBitmapFile(QString::fromStdString(dir / "cut.bmp"), picture), BitmapStatus::Truncated);
  EXPECT_EQ(LoadBitmapFile(QString::fromStdString(dir / "missing.bmp"), picture),
            BitmapStatus::NotBitmap);
  // None of the refused loads wrote into picture.
  EXPECT_EQ(picture, untouched);
}

}  // namespace
