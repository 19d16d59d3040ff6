// Divide through the window: the cap built on the worker and handed to the
// modeler, Cancel, and closing the window while a build runs, also by a
// logout's signal.

#include <gmock/gmock.h>

#include <signal.h>

#include "platform/endsignals.h"
#include "testing/run_loop.h"
#include "window_fixture.h"

namespace stelvik::window_test {
namespace {

// ---------------------------------------------------------------------------
// The cap build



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
  // The box as a user sees it: its title alone, the bar without a text.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form->ProcessBox));
  EXPECT_EQ(platform::test::ShownTitle(*form->ProcessBox), "Stelvik");
  EXPECT_FALSE(form->ProcessBox->ProgressBar->isTextVisible());
  EXPECT_THAT(platform::test::LayoutFaults(*form->ProcessBox), ::testing::IsEmpty());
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

// A logout's SIGTERM while the worker runs: the program's loop ends, and the
// window closes as File > Exit closes it; the build is cancelled and waited
// for, and nothing staged stays in the temp folder.
TEST_F(Build, AnEndSignalDuringABuildCancelsItAndClosesTheWindow) {
  platform::EndSignals endSignals;
  HoldBuildsUntilCancelled();
  Close(kRectangle);
  Popup(form->DivideItem);
  ASSERT_TRUE(form->Building());
  ::raise(SIGTERM);
  EXPECT_EQ(platform::test::RunLoop(*form), 0);
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(form->Building());
  EXPECT_TRUE(doc().outline.dots.Empty());
  EXPECT_FALSE(form->ProcessBox->isVisible());
  EXPECT_EQ(platform::ScreenCursor(), platform::crDefault);
  EXPECT_FALSE(std::filesystem::exists(dir / "Addobj.tmp"));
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

}  // namespace
}  // namespace stelvik::window_test
