// The deformer's deformation controls and HOLD/FETCH, driven as a user
// drives them on the stand-in modeler's sample: bars scrolled with real scroll
// codes, boxes and axis buttons clicked, tabs switched. The mesh is checked
// against the deformations run on their own.

#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

#include "morvane/wireframe.h"
#include "platform/imagecontrol.h"
#include "platform/pagecontrol.h"
#include "platform/scrollbar.h"
#include "shared/modelreader.h"
#include "window/padbutton.h"
#include "window/reversebox.h"
#include "window_fixture.h"

namespace {

using namespace morvane;
using platform::MsgResult;
using platform::ScrollBar;
using platform::test::Toward;
using shared::ModelState;
using window_driver::ModalScript;
using window_driver::WaitFor;


// ---------------------------------------------------------------------------
// The bars

TEST_F(Controls, ABarLabelsEveryScrollEventAndDeformsOnceAtTheEnd) {
  OpenWithSample();
  const Vertices base = Model().baseVertices;
  struct Seen {
    platform::ScrollCode code;
    int position;
    QString label;
    bool deformationArmed;
  };
  std::vector<Seen> seen;
  const auto record = [&](platform::ScrollCode code, int&) {
    seen.push_back({code, form->TwisterScrollBar->Position(), form->TwisterLabel->text(),
                    form->ProcessDemon->isActive()});
  };
  QObject::connect(form->TwisterScrollBar, &ScrollBar::Scroll, form.get(), record);

  platform::test::PressKey(*form->TwisterScrollBar, Qt::Key_Right, 29);  // held for 30 steps
  ASSERT_EQ(seen.size(), 31u);
  for (size_t i = 0; i < 30; ++i) {
    EXPECT_EQ(seen[i].code, platform::scLineDown);
    EXPECT_EQ(seen[i].label, QString::number(seen[i].position));
    EXPECT_FALSE(seen[i].deformationArmed);
  }
  EXPECT_EQ(seen[30].code, platform::scEndScroll);
  EXPECT_EQ(seen[30].label, "30");
  EXPECT_TRUE(seen[30].deformationArmed);
  EXPECT_EQ(platform::ScreenCursor(), platform::crAppStart);  // busy until the redraw
  EXPECT_FALSE(form->FileDemon->isActive());
  EXPECT_EQ(Model().vertices, base);  // the deformation runs on its timer

  WaitIdle();
  EXPECT_EQ(Model().vertices, Twisted(base, kAxisX, 30, 0));
  EXPECT_EQ(Model().baseVertices, base);
  EXPECT_EQ(Settings().GetTwistAngle(kCurrentSettings, kAxisX, 0), 30);
  EXPECT_EQ(Settings().GetTwistAngle(kAppliedSettings, kAxisX, 0), 0);
  EXPECT_EQ(form->Doc().focusCode, kFocusTwister);
  EXPECT_TRUE(WaitFor([&] { return form->TwisterScrollBar->hasFocus(); }));
  EXPECT_TRUE(form->FileDemon->isActive());
  ExpectViewShowsTheModel();

  // Two arrow clicks: two whole scrolls, each from the same base.
  seen.clear();
  platform::test::ClickArrow(*form->TwisterScrollBar, Toward::Min, 2);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[1].label, "29");
  EXPECT_EQ(seen[3].label, "28");
  WaitIdle();
  EXPECT_EQ(Model().vertices, Twisted(base, kAxisX, 28, 0));
}

// Twist X to 90 with the box clear, check the box: the bar shows the value
// of the reversed side and the mesh stays; clear it: 90 again.
TEST_F(Controls, TheReverseBoxBringsBackTheValueOfEachSide) {
  OpenWithSample();
  ScrollTo(form->TwisterScrollBar, 90);
  const Vertices twisted = Model().vertices;

  ClickBox(form->TwisterReverse);
  EXPECT_TRUE(form->TwisterReverse->isChecked());
  EXPECT_EQ(form->TwisterScrollBar->Position(), 0);
  EXPECT_EQ(form->TwisterLabel->text(), "0");
  EXPECT_EQ(Model().baseVertices, twisted);  // folded in at once
  EXPECT_TRUE(form->ProcessDemon->isActive());
  EXPECT_EQ(Settings().GetTwistReverse(kCurrentSettings, kAxisX), 1);
  EXPECT_EQ(Settings().GetTwistAngle(kCurrentSettings, kAxisX, 0), 90);
  EXPECT_EQ(Settings().GetTwistReverse(kAppliedSettings, kAxisX), 1);
  EXPECT_EQ(Settings().GetTwistAngle(kAppliedSettings, kAxisX, 1), 0);
  EXPECT_EQ(form->Doc().rebaseFlag, 1);
  WaitIdle();
  EXPECT_EQ(Model().vertices, Twisted(twisted, kAxisX, 0, 1));  // a difference of 0
  EXPECT_EQ(form->Doc().focusCode, kFocusTwisterReverse);
  EXPECT_TRUE(WaitFor([&] { return form->TwisterReverse->hasFocus(); }));

  ClickBox(form->TwisterReverse);
  EXPECT_FALSE(form->TwisterReverse->isChecked());
  EXPECT_EQ(form->TwisterScrollBar->Position(), 90);
  EXPECT_EQ(form->TwisterLabel->text(), "90");
  EXPECT_EQ(Settings().GetTwistAngle(kAppliedSettings, kAxisX, 0), 90);
  EXPECT_EQ(Settings().GetTwistReverse(kAppliedSettings, kAxisX), 0);
  WaitIdle();
  const Vertices committed = Model().baseVertices;
  ScrollTo(form->TwisterScrollBar, 100);
  EXPECT_EQ(Model().vertices, Twisted(committed, kAxisX, 10, 0));

  // A letter typed on the box folds the mesh in without a visible change;
  // Space toggles the box and takes the other side's value.
  const Vertices shown = Model().vertices;
  QTest::keyClick(form->TwisterReverse, Qt::Key_A);
  EXPECT_FALSE(form->TwisterReverse->isChecked());
  EXPECT_EQ(Model().baseVertices, shown);
  EXPECT_TRUE(form->ProcessDemon->isActive());
  EXPECT_EQ(form->TwisterScrollBar->Position(), 100);
  WaitIdle();
  QTest::keyClick(form->TwisterReverse, Qt::Key_Space);
  EXPECT_TRUE(form->TwisterReverse->isChecked());
  EXPECT_EQ(form->TwisterScrollBar->Position(), 0);
  EXPECT_EQ(Settings().GetTwistReverse(kCurrentSettings, kAxisX), 1);
  WaitIdle();

  // The spread page's box works the same way, with its own focus code.
  ClickTab(form->SpreadTabSheet);
  ScrollTo(form->SpreadScrollBar, 3);
  ClickBox(form->SpreadReverse);
  EXPECT_EQ(form->SpreadScrollBar->Position(), 1);
  EXPECT_EQ(form->SpreadLabel->text(), "1");
  EXPECT_EQ(Settings().GetSpreadAmount(kCurrentSettings, kAxisX, 0), 3);
  EXPECT_EQ(Settings().GetSpreadReverse(kAppliedSettings, kAxisX), 1);
  EXPECT_EQ(form->Doc().focusCode, kFocusSpreadReverse);
  WaitIdle();
}

// Twist X to 90, then choose Y: the mesh keeps the X twist, the bar shows
// Y's value, and a twist on Y adds to the twisted mesh.
TEST_F(Controls, AnAxisChangeFoldsTheMeshInAndLoadsThatAxisValues) {
  OpenWithSample();
  ScrollTo(form->TwisterScrollBar, 90);
  const Vertices twistedX = Model().vertices;

  ClickButton(form->YRadioButton);
  EXPECT_TRUE(form->YRadioButton->isChecked());
  EXPECT_EQ(Model().baseVertices, twistedX);
  EXPECT_EQ(form->TwisterScrollBar->Position(), 0);
  EXPECT_EQ(form->TwisterLabel->text(), "0");
  EXPECT_EQ(form->Doc().rebaseFlag, 1);
  EXPECT_FALSE(form->ProcessDemon->isActive());  // nothing to redraw
  EXPECT_FALSE(form->DrawDemon->isActive());
  ScrollTo(form->TwisterScrollBar, 45);
  EXPECT_EQ(Model().vertices, Twisted(twistedX, kAxisY, 45, 0));

  ClickButton(form->XRadioButton);
  EXPECT_EQ(form->TwisterScrollBar->Position(), 90);
  EXPECT_EQ(form->TwisterLabel->text(), "90");
  EXPECT_EQ(Settings().GetTwistAngle(kAppliedSettings, kAxisX, 0), 90);
  EXPECT_EQ(Model().baseVertices, Twisted(twistedX, kAxisY, 45, 0));

  // An axis chosen on another page leaves the twist page as it was: its box
  // decides the side for the new axis once the page shows again.
  ClickBox(form->TwisterReverse);
  WaitIdle();
  ClickTab(form->SpreadTabSheet);
  ClickButton(form->ZRadioButton);
  EXPECT_EQ(form->SpreadScrollBar->Position(), 1);
  ClickTab(form->TwisterTabSheet);
  EXPECT_TRUE(form->TwisterReverse->isChecked());
  EXPECT_EQ(Settings().GetTwistReverse(kCurrentSettings, kAxisZ), 1);
  const Vertices base = Model().baseVertices;
  ScrollTo(form->TwisterScrollBar, 20);
  EXPECT_EQ(Model().vertices, Twisted(base, kAxisZ, 20, 1));
}

// Leaving a page folds its deformation in; the zigzag page asks its next run
// to take the applied zigzag out of the base first. Every kind of scroll
// input deforms once, at its end.
TEST_F(Controls, APageChangeFoldsTheMeshInAndTheZigzagPageRebases) {
  OpenWithSample();
  const MeshExtents& extents = form->Doc().extents;
  ScrollTo(form->TwisterScrollBar, 30);
  const Vertices twisted = Model().vertices;

  ClickTab(form->ZigzagTabSheet);
  EXPECT_EQ(Model().baseVertices, twisted);
  EXPECT_EQ(form->Doc().rebaseFlag, 1);
  EXPECT_EQ(Settings().GetTwistAngle(kAppliedSettings, kAxisX, 0), 30);
  platform::test::ClickArrow(*form->ZigzagHeight, Toward::Max);
  WaitIdle();
  EXPECT_EQ(form->ZigzagHeightValue->text(), "1");
  EXPECT_EQ(Settings().GetZigzagHeight(kCurrentSettings, kAxisX), 1);
  EXPECT_EQ(form->Doc().focusCode, kFocusZigzagHeight);
  uint8_t flag = 1;
  EXPECT_EQ(Model().vertices,
            Deformed(twisted, [&](ModelState& m) { Zigzag(m, extents, kAxisX, 1, 1, 0, 0, 1, 0, flag); }));
  EXPECT_EQ(form->Doc().rebaseFlag, 0);
  ASSERT_TRUE(platform::test::ClickTrough(*form->ZigzagCycle, Toward::Max));
  WaitIdle();
  EXPECT_EQ(form->ZigzagCycleValue->text(), "2");
  EXPECT_EQ(Model().vertices,
            Deformed(twisted, [&](ModelState& m) { Zigzag(m, extents, kAxisX, 1, 2, 0, 0, 1, 0, flag); }));
  const Vertices zigzagged = Model().vertices;

  ClickTab(form->WavingTabSheet);
  EXPECT_EQ(Model().baseVertices, zigzagged);
  EXPECT_EQ(Settings().GetZigzagCount(kAppliedSettings, kAxisX), 2);
  platform::test::TurnWheel(*form->WavingHeight, Toward::Max);
  WaitIdle();
  platform::test::DragThumb(*form->WavingCycle, 3);
  WaitIdle();
  ScrollTo(form->WavingLag, 45);
  EXPECT_EQ(form->WavingHeightValue->text(), "1");
  EXPECT_EQ(form->WavingCycleValue->text(), "3");
  EXPECT_EQ(form->WavingLagValue->text(), "45");
  EXPECT_EQ(Settings().GetWaveHeight(kCurrentSettings, kAxisX), 1);
  EXPECT_EQ(Settings().GetWaveCount(kCurrentSettings, kAxisX), 3);
  EXPECT_EQ(Settings().GetWaveLag(kCurrentSettings, kAxisX), 45);
  EXPECT_EQ(form->Doc().focusCode, kFocusWavingLag);
  EXPECT_EQ(Model().vertices,
            Deformed(zigzagged, [&](ModelState& m) { Wave(m, extents, kAxisX, 1, 3, 45, 0, 1, 0); }));
  const Vertices waved = Model().vertices;

  // Back on the zigzag page: its first run takes the applied zigzag (1, 2, 0)
  // out of the base vertices, then adds the new one.
  ClickTab(form->ZigzagTabSheet);
  EXPECT_EQ(form->Doc().rebaseFlag, 1);
  platform::test::ClickArrow(*form->ZigzagHeight, Toward::Max);
  WaitIdle();
  ModelState expected;
  expected.vertices = expected.baseVertices = waved;
  flag = 1;
  Zigzag(expected, extents, kAxisX, 2, 2, 0, 1, 2, 0, flag);
  EXPECT_EQ(Model().vertices, expected.vertices);
  EXPECT_EQ(Model().baseVertices, expected.baseVertices);
  EXPECT_NE(Model().baseVertices, waved);
  EXPECT_EQ(form->Doc().rebaseFlag, 0);
  ExpectViewShowsTheModel();
}

// ---------------------------------------------------------------------------
// HOLD and FETCH

TEST_F(Controls, HoldFiveTimesThenFetchAroundTheRing) {
  OpenWithSample();
  // shown[k]: the mesh twisted by 10 (k + 1) degrees, held by the k-th HOLD.
  std::vector<Vertices> shown;
  for (int i = 1; i <= 5; ++i) {
    ScrollTo(form->TwisterScrollBar, 10 * i);
    shown.push_back(Model().vertices);
    ClickButton(form->HoldButton);
    EXPECT_TRUE(form->FetchButton->isEnabled());
  }
  // The fifth replaced entry 0.
  EXPECT_EQ(form->Doc().hold.holdCount, 4);
  EXPECT_EQ(form->Doc().hold.holdIndex, 1);
  const int heldBy[4] = {4, 1, 2, 3};  // entry -> HOLD
  for (int entry = 0; entry < 4; ++entry) {
    EXPECT_EQ(Model().holdVertices[entry], shown[heldBy[entry]]) << entry;
    EXPECT_EQ(Settings().GetTwistAngle(int8_t(entry), kAxisX, 0), 10 * (heldBy[entry] + 1));
  }

  ModalScript no({ModalScript::Press(MsgResult::No)});
  ClickButton(form->FetchButton);
  ASSERT_EQ(no.Windows().size(), 1u);
  EXPECT_EQ(no.Windows()[0].caption, "Confirmation");
  EXPECT_EQ(no.Windows()[0].text,
            "This command will load held data.\nCurrent data will be abandoned.\nAre you sure?");
  EXPECT_EQ(no.Windows()[0].icon, platform::MsgIcon::Question);
  EXPECT_EQ(form->Doc().hold.holdIndex, 1);
  EXPECT_EQ(Model().vertices, shown[4]);
  EXPECT_FALSE(Exists("Mvout.tmp"));

  for (int entry : {0, 3, 2, 1, 0}) {
    SCOPED_TRACE(entry);
    const Vertices& held = shown[heldBy[entry]];
    const int angle = 10 * (heldBy[entry] + 1);
    ModalScript yes({ModalScript::Press(MsgResult::Yes)});
    ClickButton(form->FetchButton);
    EXPECT_EQ(form->Doc().hold.holdIndex, entry);
    EXPECT_EQ(form->Doc().hold.holdCount, 4);
    EXPECT_EQ(Model().vertices, held);
    EXPECT_EQ(Model().baseVertices, held);
    EXPECT_EQ(form->TwisterScrollBar->Position(), angle);
    EXPECT_EQ(form->TwisterLabel->text(), QString::number(angle));
    EXPECT_EQ(Settings().GetTwistAngle(kAppliedSettings, kAxisX, 0), angle);
    EXPECT_TRUE(Exists("Mvout.tmp"));

    // The re-import brings the same mesh back, resets the current settings
    // and keeps the applied ones, which the controls still show.
    WaitReimport();
    EXPECT_EQ(Model().vertices, held);
    EXPECT_EQ(Settings().GetTwistAngle(kCurrentSettings, kAxisX, 0), 0);
    EXPECT_EQ(Settings().GetTwistAngle(kAppliedSettings, kAxisX, 0), angle);
    EXPECT_EQ(form->TwisterScrollBar->Position(), angle);
    EXPECT_TRUE(form->FetchButton->isEnabled());
    ExpectViewShowsTheModel();
  }

  // The fetched mesh is what goes back to the modeler.
  ModalScript transfer({ModalScript::Press(MsgResult::Yes)});
  Click(form->FileMenu, form->TransferItem);
  platform::File lod;
  ASSERT_TRUE(lod.OpenExisting(In("kvxin.lod"), platform::kOpenRead));
  ModelState handedBack;
  ASSERT_EQ(shared::ReadModel(lod, handedBack), shared::kSuccess);
  EXPECT_EQ(handedBack.vertices, shown[4]);
}

// Three HOLDs, then FETCH four times: entries 2, 1 and 0, then entry 3,
// which is empty and changes nothing; a fifth FETCH brings entry 2 again.
// Each FETCH waits for the re-import of the last: a click while that runs
// would be ignored as busy.
TEST_F(Controls, FetchStepsOverAnEmptyEntry) {
  OpenWithSample();
  std::vector<Vertices> shown;
  for (int i = 1; i <= 3; ++i) {
    ScrollTo(form->TwisterScrollBar, 10 * i);
    shown.push_back(Model().vertices);
    ClickButton(form->HoldButton);
  }
  ModalScript yes(std::vector<ModalScript::Step>(5, ModalScript::Press(MsgResult::Yes)));
  for (int entry : {2, 1, 0}) {
    ClickButton(form->FetchButton);
    EXPECT_EQ(Model().vertices, shown[entry]);
    EXPECT_EQ(form->Doc().hold.holdCount, entry);
    EXPECT_EQ(form->Doc().hold.holdIndex, entry);
    WaitReimport();
  }
  ClickButton(form->FetchButton);
  EXPECT_EQ(Model().vertices, shown[0]);
  EXPECT_EQ(form->Doc().hold.holdCount, 3);
  EXPECT_EQ(form->Doc().hold.holdIndex, 3);
  ClickButton(form->FetchButton);
  EXPECT_EQ(Model().vertices, shown[2]);
  EXPECT_EQ(yes.Windows().size(), 5u);
  WaitReimport();
  EXPECT_EQ(Model().vertices, shown[2]);
}

TEST_F(Controls, HoldAndFetchIgnoreClicksWhileBusy) {
  OpenWithSample();
  platform::SetScreenCursor(platform::crAppStart);
  ClickButton(form->HoldButton);
  EXPECT_EQ(form->Doc().hold.holdCount, 0);
  EXPECT_FALSE(form->FetchButton->isEnabled());

  platform::SetScreenCursor(platform::crDefault);
  ClickButton(form->HoldButton);
  platform::SetScreenCursor(platform::crAppStart);
  ModalScript none({});
  ClickButton(form->FetchButton);
  EXPECT_TRUE(none.Windows().empty());
  EXPECT_EQ(form->Doc().hold.holdIndex, 1);
}

// A held twist of 90 on X with the reverse box checked and a held zigzag of
// height 3 come back as exactly these values, whatever was done since, and
// the next twist adds on the side the box shows.
TEST_F(Controls, AFetchedReversedTwistDeformsOnItsSide) {
  OpenWithSample("en_US.UTF-8", /*v91=*/true);
  ClickBox(form->TwisterReverse);
  WaitIdle();
  ScrollTo(form->TwisterScrollBar, 90);
  ClickTab(form->ZigzagTabSheet);
  ScrollTo(form->ZigzagHeight, 3);
  ClickTab(form->TwisterTabSheet);
  const Vertices held = Model().vertices;
  ClickButton(form->HoldButton);

  ClickButton(form->YRadioButton);
  ClickTab(form->WavingTabSheet);
  ScrollTo(form->WavingHeight, 2);
  ClickButton(form->XRadioButton);
  ClickTab(form->TwisterTabSheet);
  ASSERT_NE(Model().vertices, held);

  ModalScript yes({ModalScript::Press(MsgResult::Yes)});
  ClickButton(form->FetchButton);
  EXPECT_EQ(Model().vertices, held);
  EXPECT_EQ(Settings().GetTwistAngle(kCurrentSettings, kAxisX, 1), 90);
  EXPECT_EQ(Settings().GetTwistReverse(kCurrentSettings, kAxisX), 1);
  EXPECT_EQ(Settings().GetZigzagHeight(kCurrentSettings, kAxisX), 3);
  EXPECT_EQ(Settings().GetWaveHeight(kCurrentSettings, kAxisY), 0);
  EXPECT_TRUE(form->TwisterReverse->isChecked());
  EXPECT_EQ(form->TwisterScrollBar->Position(), 90);

  WaitReimport();
  EXPECT_EQ(Model().baseVertices, held);
  EXPECT_EQ(Settings().GetTwistReverse(kCurrentSettings, kAxisX), 1);  // the box's side
  ScrollTo(form->TwisterScrollBar, 100);
  EXPECT_EQ(Model().vertices, Twisted(held, kAxisX, 10, 1));
}

// A new model that arrives between the poll that found a re-import and the
// import waits its turn: the import takes the re-import the poll prepared
// for, which keeps the snapshots; the new model comes at the next poll and
// takes them away.
TEST_F(Controls, AModelArrivingAfterThePollFoundAReimportWaitsItsTurn) {
  OpenWithSample();
  ClickButton(form->HoldButton);
  const Vertices held = Model().vertices;
  HandoffContext handoff = form->Handoff();
  ASSERT_EQ(ReloadWithObject(handoff, 1), shared::kSuccess);  // as Change Object does
  form->FileDemonTimer();  // finds "Mvout.tmp"
  model_files::WriteFile(In("kvxout.tmp"), model_files::ModelV81());
  form->TmpTimerTimer();
  EXPECT_EQ(Model().currentObject, 1);
  EXPECT_TRUE(form->StatusText->text().startsWith("a  F:")) << form->StatusText->text().toStdString();
  EXPECT_EQ(Model().holdVertices[0], held);
  EXPECT_TRUE(Exists("kvxout.tmp"));

  ASSERT_TRUE(WaitFor([&] { return form->StatusText->text() == "tri  F:1 V:3"; }));
  EXPECT_TRUE(Model().holdVertices[0].empty());
  EXPECT_EQ(form->Doc().hold.holdCount, 0);
  EXPECT_FALSE(form->FetchButton->isEnabled());
}

// A new model from the modeler: the bars and the applied settings start at
// their defaults, the HOLD ring is empty, and the reverse boxes keep what
// they show, the current settings following them.
TEST_F(Controls, ANewModelStartsAfreshButKeepsTheReverseBoxes) {
  OpenWithSample();
  ScrollTo(form->TwisterScrollBar, 90);
  ClickButton(form->YRadioButton);
  ClickButton(form->XRadioButton);
  ASSERT_EQ(Settings().GetTwistAngle(kAppliedSettings, kAxisX, 0), 90);
  ClickButton(form->HoldButton);
  ClickButton(form->HoldButton);
  ClickBox(form->TwisterReverse);
  WaitIdle();

  form->StatusText->clear();
  Import(Sample(), "b  F:12 V:8");
  EXPECT_TRUE(AtDefaults(kAppliedSettings));
  EXPECT_EQ(form->TwisterScrollBar->Position(), 0);
  EXPECT_EQ(form->TwisterLabel->text(), "0");
  EXPECT_EQ(form->Doc().hold.holdCount, 0);
  EXPECT_EQ(form->Doc().hold.holdIndex, 0);
  EXPECT_FALSE(form->FetchButton->isEnabled());
  EXPECT_TRUE(form->TwisterReverse->isChecked());
  EXPECT_EQ(Settings().GetTwistReverse(kCurrentSettings, kAxisX), 1);

  // The first twist deforms by the whole bar value, on the side the box shows.
  const Vertices base = Model().baseVertices;
  ScrollTo(form->TwisterScrollBar, 10);
  EXPECT_EQ(Model().vertices, Twisted(base, kAxisX, 10, 1));

  ClickButton(form->HoldButton);
  EXPECT_EQ(form->Doc().hold.holdCount, 1);
  EXPECT_EQ(Model().holdVertices[0], Model().vertices);
  EXPECT_TRUE(form->FetchButton->isEnabled());
}

}  // namespace
