// The outline edited through the window: points entered, picked up, moved,
// inserted and deleted with real clicks, the outline closed and opened, the
// popup, and what is drawn.

#include "window_fixture.h"

namespace stelvik::window_test {
namespace {

// ---------------------------------------------------------------------------
// The editor

TEST_F(Window, EntersPointsInsideTheValidAreaAndRefusesACrossingSegment) {
  // The valid area keeps every point's square on the image: 3 <= x < W - 4.
  Click({2, 50});
  Click({50, 2});
  Click({413, 50});
  Click({50, 325});
  EXPECT_TRUE(Points().empty());
  EXPECT_FALSE(form->DeleteOne->isEnabled());

  Click({3, 3});
  EXPECT_TRUE(form->DeleteOne->isEnabled());
  EXPECT_TRUE(form->DeleteAll->isEnabled());
  Click({412, 3});
  EXPECT_FALSE(form->FinishItem->isEnabled());
  Click({412, 324});
  EXPECT_TRUE(form->FinishItem->isEnabled());
  EXPECT_EQ(doc().outline.Extremes[3], (Point{412, 3}));
  EXPECT_EQ(doc().outline.Extremes[1], (Point{412, 324}));

  // The segment to the fifth point would end on the first segment: shown,
  // refused, removed.
  ModalScript script({ModalScript::Press(MsgResult::Ok)});
  Click({200, 200});
  Click({200, 1});  // outside: nothing, not even a box
  Click({300, 3});
  EXPECT_EQ(script.Boxes(), (std::vector<Shown>{kCrossing}));
  EXPECT_EQ(Points(), (std::vector<Point>{{3, 3}, {412, 3}, {412, 324}, {200, 200}}));
  EXPECT_EQ(State(), kEntering);
}

TEST_F(Window, PicksUpAPointAndDropsItWhereTheNextClickIs) {
  Enter({{50, 50}, {200, 50}, {200, 200}, {50, 200}});
  Click({52, 48});  // within three pixels: point 0 is picked up
  EXPECT_EQ(State(), kMovingOpen);
  EXPECT_EQ(doc().SelectedDot, 0);

  {
    ModalScript script({ModalScript::Press(MsgResult::Ok), ModalScript::Press(MsgResult::Ok)});
    Click({52, 197});  // on point 3's square
    // Over the segment 2-3: the segments to points 1 and 3 would cross it.
    Click({120, 260});
    EXPECT_EQ(script.Boxes(), (std::vector<Shown>{kTooNear, kCrossing}));
    EXPECT_EQ(State(), kMovingOpen);  // still picked up
    EXPECT_EQ(Points()[0], (Point{50, 50}));
  }

  // A right click abandons the move.
  Click({90, 90}, Qt::RightButton);
  EXPECT_EQ(State(), kEntering);
  EXPECT_EQ(Points()[0], (Point{50, 50}));

  // Moved: the pointer was last reported elsewhere; the point goes where the
  // click is, and the extremes take that position.
  Click({50, 50});
  Move({300, 100});
  QTest::mouseClick(&image(), Qt::LeftButton, {}, QPoint(30, 20));
  EXPECT_EQ(State(), kEntering);
  EXPECT_EQ(Points()[0], (Point{30, 20}));
  EXPECT_EQ(doc().outline.Extremes[0], (Point{30, 20}));
  EXPECT_EQ(doc().outline.Extremes[2], (Point{30, 20}));
  EXPECT_EQ(doc().hitMap(30, 20), 0);
  EXPECT_EQ(doc().hitMap(50, 50), -1);
}

TEST_F(Window, FinishClosesTheOutlineOrRefusesACrossingClosingSegment) {
  // A Z whose closing segment crosses its diagonal.
  Enter({{50, 50}, {200, 50}, {50, 200}, {200, 200}});
  {
    ModalScript script({ModalScript::Press(MsgResult::Ok)});
    Popup(form->FinishItem);
    EXPECT_EQ(script.Boxes(), (std::vector<Shown>{kCrossing}));
  }
  EXPECT_EQ(State(), kEntering);
  EXPECT_EQ(Points(), (std::vector<Point>{{50, 50}, {200, 50}, {50, 200}, {200, 200}}));
  EXPECT_TRUE(form->FinishItem->isEnabled());

  Popup(form->DeleteAll);
  Close(kRectangle);
  EXPECT_EQ(Points(), kRectangle);
  EXPECT_EQ(form->Image->Cursor(), platform::crCross);
  EXPECT_EQ(form->Image2->Cursor(), platform::crCross);
  EXPECT_TRUE(form->OpRadioButton1->isEnabled());
  EXPECT_FALSE(form->FinishItem->isEnabled());
  EXPECT_TRUE(form->DivideItem->isEnabled());
  // The hidden outline: a black line on a red band on white.
  const platform::Canvas& hidden = form->HiddenImage->Canvas();
  EXPECT_EQ(hidden.Pixel(150, 80), 0u);
  EXPECT_EQ(hidden.Pixel(150, 81), 0x0000FFu);
  EXPECT_EQ(hidden.Pixel(150, 82), 0xFFFFFFu);
}

TEST_F(Window, VertexModesMoveCreateAndDeletePoints) {
  Close(kRectangle);

  // Create Dot: a click on the drawn outline inserts a point on its line;
  // one away from it does nothing.
  QTest::mouseClick(form->OpRadioButton1, Qt::LeftButton);
  Click({150, 150});
  EXPECT_EQ(Points().size(), 4u);
  // On the band beside the segment from point 1 to point 2: snapped to its
  // first black neighbour, south-west.
  Click({251, 140});
  EXPECT_EQ(Points(), (std::vector<Point>{{100, 80}, {250, 80}, {250, 141}, {250, 200}, {100, 200}}));
  Click({99, 150});  // on the closing segment: after the last point
  ASSERT_EQ(Points().size(), 6u);
  const Point last = Points()[5];
  EXPECT_EQ(last.x, 100);
  EXPECT_EQ(State(), kClosed);

  // Move Dot: the closed outline moves a point as the open one does.
  QTest::mouseClick(form->OpRadioButton0, Qt::LeftButton);
  Click({250, 141});
  EXPECT_EQ(State(), kMovingClosed);
  Click({300, 140});
  EXPECT_EQ(State(), kClosed);
  EXPECT_EQ(Points()[2], (Point{300, 140}));

  // Delete Dot.
  QTest::mouseClick(form->OpRadioButton2, Qt::LeftButton);
  Click({300, 140});
  Click(last);
  EXPECT_EQ(Points(), kRectangle);

  // A deletion that would make the outline cross itself is put back.
  Popup(form->DeleteAll);
  Close({{50, 50}, {300, 50}, {300, 250}, {200, 100}, {100, 250}});
  QTest::mouseClick(form->OpRadioButton2, Qt::LeftButton);
  {
    ModalScript script({ModalScript::Press(MsgResult::Ok)});
    Click({50, 50});  // without it the closing segment from (100, 250) crosses 2-3
    EXPECT_EQ(script.Boxes(), (std::vector<Shown>{kCrossing}));
  }
  EXPECT_EQ(Points(), (std::vector<Point>{{50, 50}, {300, 50}, {300, 250}, {200, 100}, {100, 250}}));

  // Down to three points; then nothing more goes.
  {
    ModalScript script({ModalScript::Press(MsgResult::Ok)});
    Click({200, 100});
    Click({300, 50});
    EXPECT_EQ(script.Boxes(), (std::vector<Shown>{}));
    Click({300, 250});
    EXPECT_EQ(script.Boxes(), (std::vector<Shown>{kCannotDelete}));
  }
  EXPECT_EQ(Points(), (std::vector<Point>{{50, 50}, {300, 250}, {100, 250}}));
}

// Where the line on the hidden image breaks off, the trace ends there: the
// click inserts nothing and the editor goes on as before.
TEST_F(Window, CreateDotWhereTheHiddenLineBreaksOffInsertsNothing) {
  Close(kRectangle);
  platform::Canvas& hidden = form->HiddenImage->Canvas();
  for (int x = 170; x <= 180; ++x) hidden.SetPixel(x, 80, 0xFFFFFF);  // a gap in the top segment
  QTest::mouseClick(form->OpRadioButton1, Qt::LeftButton);
  Click({160, 81});  // between point 0 and the gap: one trace runs into the gap
  EXPECT_EQ(Points(), kRectangle);
  EXPECT_EQ(State(), kClosed);
  Click({100, 150});  // elsewhere the line is whole
  EXPECT_EQ(Points().size(), 5u);
}

TEST_F(Window, DeleteOneReopensTheOutlineAndDeleteAllEmptiesIt) {
  Close({{50, 50}, {200, 50}, {200, 200}});
  {
    ModalScript script({ModalScript::Press(MsgResult::Ok)});
    Popup(form->DeleteOne);
    EXPECT_EQ(script.Boxes(), (std::vector<Shown>{kCannotDelete}));
  }
  EXPECT_EQ(State(), kClosed);

  QTest::mouseClick(form->OpRadioButton0, Qt::LeftButton);
  Popup(form->DeleteAll);
  Close({{50, 50}, {200, 50}, {200, 200}, {50, 200}});
  Popup(form->DeleteOne);
  EXPECT_EQ(State(), kEntering);
  EXPECT_EQ(Points().size(), 3u);
  EXPECT_TRUE(form->FinishItem->isEnabled());
  EXPECT_FALSE(form->DivideItem->isEnabled());
  EXPECT_FALSE(form->OpRadioButton0->isEnabled());
  EXPECT_EQ(form->Image->Cursor(), platform::crDefault);

  Popup(form->DeleteAll);
  EXPECT_TRUE(Points().empty());
  EXPECT_FALSE(form->DeleteOne->isEnabled());
  EXPECT_FALSE(form->FinishItem->isEnabled());
  EXPECT_EQ(doc().hitMap(50, 50), -1);
  EXPECT_EQ(form->HiddenImage->Canvas().Pixel(150, 50), 0u);
}

TEST_F(Window, ThePopupOpensWithItsRightEdgeAtThePointerAndCancelOnlyClosesIt) {
  Enter(kRectangle);
  Click({300, 150}, Qt::RightButton);
  ASSERT_TRUE(QTest::qWaitFor([this] { return form->PopupMenu->isVisible(); }, 2000));
  const QPoint click = image().mapToGlobal(QPoint(300, 150));
  EXPECT_EQ(form->PopupMenu->geometry().right() + 1, click.x());
  EXPECT_EQ(form->PopupMenu->geometry().top(), click.y());
  QTest::mouseClick(form->PopupMenu, Qt::LeftButton, {},
                    form->PopupMenu->actionGeometry(form->CancelItem).center());
  ASSERT_TRUE(QTest::qWaitFor([this] { return !form->PopupMenu->isVisible(); }, 2000));
  EXPECT_EQ(Points(), kRectangle);
  EXPECT_EQ(State(), kEntering);
}

TEST_F(Window, DrawsTheOutlineTheBandAndTheHighlightOnTheImage) {
  Enter({{50, 50}, {150, 50}, {150, 150}});
  const platform::Canvas& canvas = image().Canvas();
  // Right after the third point: the last segment back to point 0 in aqua.
  EXPECT_EQ(canvas.Pixel(100, 50), 0x00FFFFu);
  EXPECT_EQ(canvas.Pixel(100, 100), 0xFFFF00u);
  EXPECT_EQ(canvas.Pixel(50, 50), 0xFF0000u);  // point 0 blue
  EXPECT_EQ(canvas.Pixel(150, 150), 0x0000FFu);

  // The pointer over point 1: the band from point 0 through the pointer to
  // the last point, and point 1 inverted.
  Move({151, 51});
  EXPECT_EQ(canvas.Pixel(150, 48), 0xFFFF00u);  // red inverted
  EXPECT_EQ(canvas.Pixel(100, 100), 0u);         // the old last segment is gone
  EXPECT_EQ(form->PointX->text(), "151");
  EXPECT_EQ(form->PointY->text(), "51");

  // A colour chosen in the dialog: the panel and the drawing take it.
  ModalScript script({ModalScript::ChooseColor(QColor(0, 255, 0))});
  QTest::mouseClick(form->NormalLPanel, Qt::LeftButton);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(form->NormalLPanel->Color(), 0x00FF00u);
  EXPECT_EQ(form->ColorDialogColor, 0x00FF00u);
  EXPECT_EQ(canvas.Pixel(100, 50), 0x00FF00u);
}

}  // namespace
}  // namespace stelvik::window_test
