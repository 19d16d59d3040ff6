// The outline extruder's window driven as a user drives it: real mouse
// clicks and moves on the image, the popup and main menus clicked, the
// message boxes and dialogs answered, the worker awaited through the event
// loop; then the lists, the states, the captions, the files and the pixels
// are checked.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QtTest/QTest>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/cursor.h"
#include "platform/file.h"
#include "platform/imagecontrol.h"
#include "platform/scrollbar.h"
#include "shared/modelreader.h"
#include "stelvik/solid.h"
#include "testing/modal.h"
#include "testing/scroll.h"
#include "testing/settings_store.h"
#include "testing/temp_dir.h"
#include "window/mainform.h"
#include "window/progressbox.h"

namespace {

using namespace stelvik;
using platform::MsgResult;

using platform::test::ModalScript;
using platform::test::Shown;

const Shown kCrossing{"Error", "This line cross others.", platform::MsgIcon::Exclamation};
const Shown kTooNear{"Error", "This dot is too near others", platform::MsgIcon::Exclamation};
const Shown kCannotDelete{"Error", "You cannot delete dot more.", platform::MsgIcon::Exclamation};

std::vector<Point> PointsOf(const DotList& dots) {
  return std::vector<Point>(dots.Nodes().begin(), dots.Nodes().end());
}

// A rectangle, clockwise on the screen.
const std::vector<Point> kRectangle = {{100, 80}, {250, 80}, {250, 200}, {100, 200}};

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TMainForm>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  void TearDown() override { form.reset(); }

  Document& doc() { return form->Doc(); }
  platform::ImageControl& image() { return form->CurrentImage(); }
  std::vector<Point> Points() { return PointsOf(doc().outline.dots); }
  uint8_t State() { return doc().EditorState; }

  void Click(Point p, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(&image(), button, {}, QPoint(p.x, p.y));
  }
  void Move(Point p) { QTest::mouseMove(&image(), QPoint(p.x, p.y)); }
  void Enter(const std::vector<Point>& points) {
    for (const Point& p : points) Click(p);
  }

  // Opens the popup menu with a right click at `at` and clicks `item`.
  void Popup(QAction* item, Point at = {10, 320}) {
    Click(at, Qt::RightButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->PopupMenu->isVisible(); }, 2000));
    QTest::mouseClick(form->PopupMenu, Qt::LeftButton, {},
                      form->PopupMenu->actionGeometry(item).center());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !form->PopupMenu->isVisible(); }, 2000));
  }

  // Opens the menu from the menu bar and clicks the item.
  void MenuItem(QMenu* menu, QAction* item) { platform::test::ClickMenuItem(*form, *menu, *item); }

  void Close(const std::vector<Point>& points) {
    Enter(points);
    Popup(form->FinishItem);
    ASSERT_EQ(State(), kClosed);
  }

  void WaitForBuildEnd() {
    ASSERT_TRUE(QTest::qWaitFor([this] { return !form->Building(); }, 20000));
  }

  // Holds each build on the worker until Cancel (or closing) sets the flag.
  void HoldBuildsUntilCancelled() {
    std::atomic<bool>& cancelRequested = doc().CancelRequested;
    form->SetBeforeBuild([&cancelRequested] {
      while (!cancelRequested.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
  }

  std::unique_ptr<TMainForm> form;
};

// ---------------------------------------------------------------------------
// Start-up

TEST_F(Window, StartsEmptyWithTheEnglishCaptionsOfItsLayout) {
  EXPECT_EQ(form->windowTitle(), "Stelvik");
  EXPECT_EQ(doc().LanguageId, 1033);
  EXPECT_EQ(form->centralWidget()->width(), 580);
  EXPECT_EQ(form->centralWidget()->height() + form->MainStatusBar->height(), 357);
  EXPECT_EQ(form->pos(), QPoint(48, 38));
  EXPECT_EQ(form->ScrollBox->geometry(), QRect(0, 0, 425, 337));
  EXPECT_EQ(&image(), form->Image);
  EXPECT_EQ(form->Image->size(), QSize(417, 329));
  EXPECT_FALSE(form->Image2->isVisible());
  EXPECT_FALSE(form->HiddenImage->isVisible());
  EXPECT_EQ(form->HiddenImage->Canvas().Width(), 417);
  EXPECT_EQ(form->HiddenImage->Canvas().Height(), 329);
  EXPECT_EQ(form->Image->Canvas().Pixel(0, 0), 0u);
  EXPECT_EQ(form->Image->Canvas().Pixel(416, 328), 0u);

  EXPECT_EQ(form->FileMenu->title(), "File(&F)");
  EXPECT_EQ(form->ResetItem->text(), "New(&N)");
  EXPECT_EQ(form->TransferItem->text(), "Transfer(&T)");
  EXPECT_EQ(form->FileExitItem->text(), "Exit(&X)");
  EXPECT_EQ(form->HelpAboutItem->text(), "Version(&A)");
  EXPECT_EQ(form->FileExitItem->toolTip(), QString::fromUtf8("ｱﾌﾟﾘｹｰｼｮﾝの終了"));
  EXPECT_EQ(form->BmpGroupBox->title(), "Background");
  EXPECT_EQ(form->BmpLoad->text(), "BMP Load");
  EXPECT_EQ(form->BmpLoad->toolTip(), "This button sets the background image.");
  EXPECT_EQ(form->LastLLabel->text(), "Last Line");
  EXPECT_EQ(form->LastLPanel->toolTip(), "This button sets the last line's color.");
  EXPECT_EQ(form->OpRadioButton1->text(), "Create Dot");
  EXPECT_EQ(form->ZGroupBox->title(), "Z");
  EXPECT_EQ(form->ZLabel0->text(), "Division");
  EXPECT_EQ(form->ZScrollBar1->toolTip(), "This scrollbar sets the depth.");
  EXPECT_EQ(form->FinishItem->text(), "Finish Dot Setting");
  EXPECT_EQ(form->DeleteOne->text(), "Delete One Dot");

  EXPECT_TRUE(form->ResetItem->isEnabled());
  EXPECT_FALSE(form->TransferItem->isEnabled());
  EXPECT_FALSE(form->BmpClear->isEnabled());
  for (QAction* item : {form->DeleteOne, form->DeleteAll, form->FinishItem, form->DivideItem,
                        form->ModifyItem})
    EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
  EXPECT_TRUE(form->CancelItem->isEnabled());
  for (QRadioButton* button : {form->OpRadioButton0, form->OpRadioButton1, form->OpRadioButton2})
    EXPECT_FALSE(button->isEnabled());
  EXPECT_TRUE(form->OpRadioButton0->isChecked());
  EXPECT_EQ(form->ZScrollBar0->Position(), 16);
  EXPECT_EQ(form->ZScrollBar1->Position(), 16);
  EXPECT_EQ(form->ZLabel1->text(), "16");
  EXPECT_EQ(form->ZLabel3->text(), "160");
  EXPECT_EQ(form->NormalDPanel->Color(), 0x0000FFu);
  EXPECT_EQ(form->FirstDPanel->Color(), 0xFF0000u);
  EXPECT_EQ(form->NormalLPanel->Color(), 0x00FFFFu);
  EXPECT_EQ(form->LastLPanel->Color(), 0xFFFF00u);
  EXPECT_FALSE(form->ProcessBox->isVisible());
}

TEST(WindowLanguage, AJapaneseSystemKeepsTheJapaneseTexts) {
  const std::string saved = std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "";
  ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
  TMainForm form;
  ::setenv("LC_ALL", saved.c_str(), 1);
  EXPECT_EQ(form.Doc().LanguageId, 1041);
  EXPECT_EQ(form.FileMenu->title(), QString::fromUtf8("ファイル(&F)"));
  EXPECT_EQ(form.ResetItem->text(), QString::fromUtf8("新規作成(&N)"));
  EXPECT_EQ(form.BmpLoad->toolTip(), QString::fromUtf8("背景のビットマップを設定します。"));
  EXPECT_EQ(form.VertGroupBox->title(), QString::fromUtf8("修整"));
  EXPECT_EQ(form.DivideItem->text(), QString::fromUtf8("分割"));
  EXPECT_EQ(form.windowTitle(), "Stelvik");

  // Its refusals speak Japanese too.
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  ModalScript script({ModalScript::Press(MsgResult::Ok)});
  for (Point p : {Point{50, 50}, Point{150, 50}, Point{150, 150}, Point{100, 20}})
    QTest::mouseClick(form.Image, Qt::LeftButton, {}, QPoint(p.x, p.y));
  ASSERT_EQ(script.Boxes().size(), 1u);
  EXPECT_EQ(script.Boxes()[0], (Shown{"エラー", "ラインが交差しています。", platform::MsgIcon::Exclamation}));
}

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

// ---------------------------------------------------------------------------
// The cap build

class Build : public Window {
 protected:
  void SetUp() override {
    Window::SetUp();
    store.WriteModelerKey(dir.Folder());
  }
  ScratchSettingsStore store;
  TempDir dir;
};

TEST_F(Build, DivideBuildsTheCapAndTransferHandsTheSolidToTheModeler) {
  Close(kRectangle);
  Popup(form->DivideItem);
  WaitForBuildEnd();
  EXPECT_EQ(State(), kBuilt);
  EXPECT_FALSE(form->ProcessBox->isVisible());
  EXPECT_EQ(platform::ScreenCursor(), platform::crDefault);
  EXPECT_FALSE(form->DivideItem->isEnabled());
  EXPECT_TRUE(form->TransferItem->isEnabled());
  EXPECT_TRUE(form->ModifyItem->isEnabled());
  EXPECT_FALSE(form->OpRadioButton0->isEnabled());
  EXPECT_TRUE(form->ResetItem->isEnabled());
  EXPECT_TRUE(form->BmpLoad->isEnabled());
  EXPECT_EQ(doc().outline.dots.Count(), 5);  // with the closing copy
  EXPECT_FALSE(doc().outline.triangles.Empty());
  EXPECT_TRUE(doc().outline.ridges.Empty());
  EXPECT_EQ(form->ProcessBox->ProgressBar->value(), 100);
  int32_t vertices = 0, faces = 0;
  CountVerticesFaces(doc().outline, 16, 16, vertices, faces);
  EXPECT_EQ(form->StatusText(), QString("F:%1 V:%2  ").arg(faces).arg(vertices));
  // The cap edges on the image: the outline's halves among them.
  EXPECT_EQ(image().Canvas().Pixel(120, 80), 0x00FFFFu);

  // Clicks and pointer moves change nothing now.
  Click({150, 150});
  Move({160, 160});
  EXPECT_EQ(doc().outline.dots.Count(), 5);

  // The depth bars show the counts of what Transfer writes.
  platform::test::ClickArrow(*form->ZScrollBar1, platform::test::Toward::Min, 16);
  EXPECT_EQ(form->ZLabel3->text(), "0");
  EXPECT_EQ(form->StatusText(), QString("F:%1 V:%2")
                                    .arg(doc().outline.triangles.Count())
                                    .arg(doc().outline.vertices.Count()));
  platform::test::ClickArrow(*form->ZScrollBar1, platform::test::Toward::Max, 2);
  platform::test::ClickArrow(*form->ZScrollBar0, platform::test::Toward::Min, 13);
  EXPECT_EQ(form->ZLabel1->text(), "3");
  CountVerticesFaces(doc().outline, 3, 2, vertices, faces);
  EXPECT_EQ(form->StatusText(), QString("F:%1 V:%2  ").arg(faces).arg(vertices));

  TempDir::Write(dir / "kvxout.tmp", "from the modeler");
  MenuItem(form->FileMenu, form->TransferItem);
  ASSERT_TRUE(std::filesystem::exists(dir / "kvxin.mrg"));
  EXPECT_FALSE(std::filesystem::exists(dir / "kvxout.tmp"));
  platform::File file;
  ASSERT_TRUE(file.OpenExisting(dir / "kvxin.mrg", platform::kOpenRead));
  shared::ModelState model;
  ASSERT_EQ(shared::ReadModel(file, model), shared::kSuccess);
  EXPECT_EQ(model.vertexCount(), vertices);
  EXPECT_EQ(model.polygonCount(), faces);
  EXPECT_EQ(State(), kBuilt);

  // Modify returns to editing; Create Dot works on the outline as before.
  Popup(form->ModifyItem);
  EXPECT_EQ(State(), kClosed);
  EXPECT_EQ(Points(), kRectangle);
  EXPECT_TRUE(doc().outline.triangles.Empty());
  EXPECT_FALSE(form->TransferItem->isEnabled());
  EXPECT_TRUE(form->DivideItem->isEnabled());
  QTest::mouseClick(form->OpRadioButton1, Qt::LeftButton);
  Click({150, 150});
  EXPECT_EQ(Points().size(), 4u);
  Click({180, 81});
  EXPECT_EQ(Points().size(), 5u);
  EXPECT_EQ(Points()[1], (Point{180, 80}));
}

TEST_F(Build, DeleteOneAfterABuildDropsTheCapAndTheLastPoint) {
  Close({{50, 50}, {200, 50}, {200, 200}, {50, 200}, {30, 120}});
  Popup(form->DivideItem);
  WaitForBuildEnd();
  ASSERT_EQ(State(), kBuilt);
  Popup(form->DeleteOne);
  EXPECT_EQ(State(), kEntering);
  EXPECT_EQ(Points(), (std::vector<Point>{{50, 50}, {200, 50}, {200, 200}, {50, 200}}));
  EXPECT_TRUE(doc().outline.vertices.Empty());
  EXPECT_FALSE(form->TransferItem->isEnabled());
  EXPECT_FALSE(form->ModifyItem->isEnabled());
  EXPECT_EQ(form->StatusText(), "");
}

TEST_F(Build, CancelEndsTheBuildAndReturnsToEditing) {
  HoldBuildsUntilCancelled();
  Close(kRectangle);
  Popup(form->DivideItem);
  ASSERT_TRUE(form->Building());
  EXPECT_EQ(State(), kBuilding);
  EXPECT_TRUE(form->ProcessBox->isVisible());
  EXPECT_EQ(form->ProcessBox->ProcessLabel->text(), "Dividing…");
  EXPECT_EQ(platform::ScreenCursor(), platform::crAppStart);
  EXPECT_FALSE(form->OpRadioButton0->isEnabled());
  EXPECT_FALSE(form->ResetItem->isEnabled());
  EXPECT_FALSE(form->BmpLoad->isEnabled());
  EXPECT_FALSE(form->NormalDPanel->isEnabled());

  // Neither Esc nor the window manager takes the box (and Cancel) away.
  QTest::keyClick(form->ProcessBox, Qt::Key_Escape);
  form->ProcessBox->close();
  EXPECT_TRUE(form->ProcessBox->isVisible());
  // The editor ignores the mouse, and the popup does not open.
  Click({150, 150});
  Click({150, 150}, Qt::RightButton);
  EXPECT_FALSE(form->PopupMenu->isVisible());

  QTest::mouseClick(form->ProcessBox->CancelButton, Qt::LeftButton);
  EXPECT_EQ(form->ProcessBox->ProcessLabel->text(), "Pushed CANCEL Button！");
  WaitForBuildEnd();
  EXPECT_EQ(State(), kClosed);
  EXPECT_EQ(Points(), kRectangle);  // the closing copy went
  EXPECT_TRUE(doc().outline.vertices.Empty());
  EXPECT_TRUE(doc().outline.edges.Empty());
  EXPECT_TRUE(doc().outline.triangles.Empty());
  EXPECT_TRUE(doc().outline.ridges.Empty());
  EXPECT_FALSE(doc().CancelRequested.load());
  EXPECT_TRUE(form->DivideItem->isEnabled());
  EXPECT_FALSE(form->TransferItem->isEnabled());
  EXPECT_TRUE(form->OpRadioButton0->isEnabled());
  EXPECT_TRUE(form->ResetItem->isEnabled());
  EXPECT_TRUE(form->NormalDPanel->isEnabled());
  EXPECT_FALSE(form->BmpClear->isEnabled());
  EXPECT_FALSE(form->ProcessBox->isVisible());
  EXPECT_EQ(platform::ScreenCursor(), platform::crDefault);
  EXPECT_EQ(form->Image->Cursor(), platform::crCross);

  // The hidden outline is drawn again: Create Dot inside the outline does
  // nothing, on it inserts.
  QTest::mouseClick(form->OpRadioButton1, Qt::LeftButton);
  Click({150, 150});
  EXPECT_EQ(Points().size(), 4u);
  Click({180, 81});
  EXPECT_EQ(Points().size(), 5u);

  // A later build runs to its end.
  form->SetBeforeBuild({});
  Popup(form->DivideItem);
  WaitForBuildEnd();
  EXPECT_EQ(State(), kBuilt);
}

TEST_F(Build, ClosingTheWindowDuringABuildEndsTheBuildFirst) {
  HoldBuildsUntilCancelled();
  Close(kRectangle);
  Popup(form->DivideItem);
  ASSERT_TRUE(form->Building());
  form->close();
  EXPECT_FALSE(form->Building());
  EXPECT_TRUE(doc().outline.dots.Empty());
  EXPECT_TRUE(doc().outline.vertices.Empty());
  EXPECT_FALSE(form->ProcessBox->isVisible());
  EXPECT_EQ(platform::ScreenCursor(), platform::crDefault);
  EXPECT_EQ(doc().hitMap.Width(), 0);
  // Whatever the worker queued is dropped.
  QTest::qWait(20);
  EXPECT_FALSE(form->ProcessBox->isVisible());
  EXPECT_TRUE(doc().outline.dots.Empty());
}

TEST_F(Build, DestroyingTheWindowDuringABuildWaitsForTheWorker) {
  HoldBuildsUntilCancelled();
  Close(kRectangle);
  Popup(form->DivideItem);
  ASSERT_TRUE(form->Building());
  form.reset();
  QTest::qWait(20);
  EXPECT_EQ(platform::ScreenCursor(), platform::crDefault);
}

// ---------------------------------------------------------------------------
// Background bitmap, File > New, Help

std::string WriteBmp(const TempDir& dir, const std::string& name, int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(qRgb(0, 0, 128));
  picture.setPixel(10, 10, qRgb(200, 100, 50));
  const std::string path = dir / name;
  EXPECT_TRUE(picture.save(QString::fromStdString(path), "BMP"));
  return path;
}

TEST_F(Window, LoadsAndClearsABackgroundBitmap) {
  TempDir dir;
  const std::string path = WriteBmp(dir, "ground.bmp", 500, 400);
  Enter({{50, 50}, {200, 50}});
  {
    // With points on the image the load asks first; Cancel keeps them.
    ModalScript script({ModalScript::Press(MsgResult::Cancel)});
    QTest::mouseClick(form->BmpLoad, Qt::LeftButton);
    EXPECT_EQ(script.Boxes(), (std::vector<Shown>{{"Confirmation", "Do you erase this image?", platform::MsgIcon::Question}}));
  }
  EXPECT_EQ(Points().size(), 2u);
  {
    ModalScript script({ModalScript::Press(MsgResult::Ok), ModalScript::ChooseFile(QString::fromStdString(path))});
    QTest::mouseClick(form->BmpLoad, Qt::LeftButton);
    EXPECT_TRUE(script.Done());
  }
  EXPECT_EQ(form->OpenDialogTitle, "Load a BMP file");
  EXPECT_EQ(&image(), form->Image2);
  EXPECT_TRUE(form->Image2->isVisible());
  EXPECT_FALSE(form->Image->isVisible());
  EXPECT_EQ(form->Image2->pos(), QPoint(0, 0));
  EXPECT_EQ(form->Image->pos(), QPoint(-10000, -10000));
  EXPECT_EQ(form->Image2->size(), QSize(500, 400));
  EXPECT_EQ(form->HiddenImage->Canvas().Width(), 500);
  EXPECT_EQ(doc().hitMap.Height(), 400);
  EXPECT_TRUE(Points().empty());
  EXPECT_FALSE(form->DeleteOne->isEnabled());
  EXPECT_TRUE(form->BmpClear->isEnabled());
  EXPECT_EQ(doc().BitmapFileName.toStdString(), path);
  EXPECT_EQ(form->StatusText().toStdString(), path);
  EXPECT_EQ(image().Canvas().Pixel(10, 10), 0x3264C8u);

  // Points beyond the plain surface are fine here. The background is
  // repainted from memory: the file may be gone.
  std::filesystem::remove(path);
  Enter({{450, 350}, {480, 350}, {480, 380}});
  Move({470, 300});
  EXPECT_EQ(image().Canvas().Pixel(10, 10), 0x3264C8u);
  EXPECT_EQ(image().Canvas().Pixel(300, 300), 0x800000u);

  QTest::mouseClick(form->BmpClear, Qt::LeftButton);
  EXPECT_EQ(&image(), form->Image);
  EXPECT_TRUE(doc().BitmapFileName.isEmpty());
  EXPECT_EQ(form->StatusText(), "");
  EXPECT_FALSE(form->BmpClear->isEnabled());
  EXPECT_EQ(Points().size(), 3u);
  EXPECT_EQ(image().Canvas().Pixel(10, 10), 0u);
  EXPECT_EQ(doc().hitMap.Width(), 417);
}

TEST_F(Window, RefusesABitmapItCannotUseAndChangesNothing) {
  TempDir dir;
  const std::string good = WriteBmp(dir, "good.bmp", 40, 30);
  std::string cut = TempDir::Read(good);
  TempDir::Write(dir / "cut.bmp", cut.substr(0, cut.size() - 100));
  TempDir::Write(dir / "text.bmp", "this is no bitmap");
  std::string huge = cut;
  huge[18] = char(0x01);  // width 0x2001 = 8193
  huge[19] = char(0x20);
  TempDir::Write(dir / "huge.bmp", huge);

  Enter({{50, 50}, {200, 50}});
  const struct {
    std::string name;
    Shown box;
  } cases[] = {
      {"cut.bmp", {"Error", "This BMP file is cut short.", platform::MsgIcon::Exclamation}},
      {"text.bmp", {"Error", "This file cannot be read as a BMP file.", platform::MsgIcon::Exclamation}},
      {"huge.bmp", {"Error", "This bitmap is too large (8192 pixels a side at most).", platform::MsgIcon::Exclamation}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ModalScript script({ModalScript::Press(MsgResult::Ok), ModalScript::ChooseFile(QString::fromStdString(dir / c.name)),
                        ModalScript::Press(MsgResult::Ok)});
    QTest::mouseClick(form->BmpLoad, Qt::LeftButton);
    EXPECT_TRUE(script.Done());
    ASSERT_EQ(script.Boxes().size(), 2u);
    EXPECT_EQ(script.Boxes()[1], c.box);
    EXPECT_EQ(&image(), form->Image);
    EXPECT_TRUE(doc().BitmapFileName.isEmpty());
    EXPECT_EQ(Points().size(), 2u);
    EXPECT_FALSE(form->BmpClear->isEnabled());
  }
  // A cancelled dialog changes nothing either.
  ModalScript script({ModalScript::Press(MsgResult::Ok), ModalScript::CancelDialog()});
  QTest::mouseClick(form->BmpLoad, Qt::LeftButton);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(Points().size(), 2u);
}

TEST_F(Window, NewEmptiesEverythingAndRestoresTheDefaults) {
  {
    ModalScript script({ModalScript::ChooseColor(QColor(0, 255, 0))});
    QTest::mouseClick(form->FirstDPanel, Qt::LeftButton);
  }
  Close(kRectangle);
  {
    ModalScript script({ModalScript::Press(MsgResult::Cancel)});
    MenuItem(form->FileMenu, form->ResetItem);
    EXPECT_TRUE(QTest::qWaitFor([&script] { return script.Done(); }, 2000));
  }
  EXPECT_EQ(Points(), kRectangle);
  {
    ModalScript script({ModalScript::Press(MsgResult::Ok)});
    MenuItem(form->FileMenu, form->ResetItem);
    EXPECT_TRUE(QTest::qWaitFor([&script] { return script.Done(); }, 2000));
    EXPECT_EQ(script.Boxes(), (std::vector<Shown>{{"Confirmation",
                                                   "This command will abandon current data.\nAre you sure?",
                                                   platform::MsgIcon::Question}}));
  }
  EXPECT_TRUE(Points().empty());
  EXPECT_EQ(State(), kEntering);
  EXPECT_EQ(form->FirstDPanel->Color(), 0xFF0000u);
  EXPECT_EQ(doc().drawColors, kDefaultDrawColors);
  EXPECT_EQ(form->Image->Canvas().Pixel(150, 80), 0u);
  EXPECT_FALSE(form->DivideItem->isEnabled());
  EXPECT_FALSE(form->FinishItem->isEnabled());
  EXPECT_FALSE(form->OpRadioButton0->isEnabled());
  EXPECT_EQ(form->StatusText(), "");
}

TEST_F(Window, VersionShowsTheAboutBox) {
  std::string caption;
  platform::test::ModalWatcher watcher([&caption](QWidget* window) {
    caption = window->windowTitle().toStdString();
    window->close();
  });
  MenuItem(form->HelpMenu, form->HelpAboutItem);
  EXPECT_TRUE(QTest::qWaitFor([&caption] { return !caption.empty(); }, 2000));
  EXPECT_EQ(caption, "About Stelvik");
}

}  // namespace
