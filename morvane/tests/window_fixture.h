#pragma once
// The deformer's window on the offscreen platform or an X server, with a temp folder and a
// model-data folder of its own, and models handed over as the modeler does.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model_files.h"
#include "morvane/deform.h"
#include "morvane/wireframe.h"
#include "platform/cursor.h"
#include "platform/imagecontrol.h"
#include "platform/pagecontrol.h"
#include "platform/scrollbar.h"
#include "testing/desktop.h"
#include "testing/scroll.h"
#include "testing/settings_store.h"
#include "testing/temp_dir.h"
#include "window/mainform.h"
#include "window_driver.h"

// A temp folder and a model-data folder named in a settings store of their
// own, and the window, made in the language the test asks for.
class MainWindow : public ::testing::Test {
 protected:
  using Bytes = model_files::Bytes;
  using Vertices = shared::MeshArray<shared::MeshVertex>;

  void SetUp() override {
    std::filesystem::create_directory(dir / "temp");
    std::filesystem::create_directory(dir / "data");
    store.WriteModelerKey(temp, data);
  }
  void TearDown() override {
    form.reset();
    platform::SetScreenCursor(platform::crDefault);
  }

  void Open(const char* locale = "en_US.UTF-8") {
    ::setenv("LC_ALL", locale, 1);
    form = std::make_unique<morvane::TMainForm>();
    ASSERT_TRUE(platform::test::Activate(*form));
  }
  // Hands a model over as the modeler does and waits for its import.
  void Import(const Bytes& bytes, const QString& counts) {
    model_files::WriteFile(In("kvxout.tmp"), bytes);
    ASSERT_TRUE(window_driver::WaitFor(
        [&] { return form->StatusText->text() == counts && !Exists("kvxout.tmp"); }))
        << form->StatusText->text().toStdString();
    ASSERT_TRUE(window_driver::WaitFor([] { return platform::ScreenCursor() == platform::crDefault; }));
  }
  void Click(QMenu* menu, QAction* item) { window_driver::ClickMenuItem(*form, *menu, *item); }
  // Runs the stand-in modeler against the same settings store.
  static int Modeler(const QStringList& arguments) {
    QProcess process;
    process.start(HOSTMODELER_PATH, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit
               ? process.exitCode()
               : -1;
  }

  std::string In(const std::string& name) const { return temp + name; }
  bool Exists(const std::string& name) const { return std::filesystem::exists(In(name)); }
  // The commands that need a model.
  std::vector<QAction*> ModelCommands() const {
    return {form->SaveItem, form->ChangeObjItem, form->TransferItem, form->ResetItem,
            form->FrontItem, form->BackItem,     form->LeftItem,     form->RightItem,
            form->TopItem,   form->BottomItem};
  }
  // The stand-in modeler's sample: objects "b" (a cube of side 2 round the
  // origin, current), "a" (a column) and "B" (a pyramid).
  Bytes Sample(bool v91 = false) {
    const std::string path = dir / "sample.kvx";
    const QString file = QString::fromStdString(path);
    EXPECT_EQ(Modeler(v91 ? QStringList{"sample", "--v91", file} : QStringList{"sample", file}), 0);
    return model_files::ReadFile(path);
  }
  // The window with the sample imported.
  void OpenWithSample(const char* locale = "en_US.UTF-8", bool v91 = false) {
    Open(locale);
    Import(Sample(v91), "b  F:12 V:8");
  }

  // No step of the pipeline pending, and not busy.
  bool Idle() const {
    return !form->ProcessDemon->isActive() && !form->DrawDemon->isActive() &&
           !form->TmpTimer->isActive() && platform::ScreenCursor() == platform::crDefault;
  }
  void WaitIdle() { ASSERT_TRUE(window_driver::WaitFor([&] { return Idle(); })); }

  // Holds the arrow key toward the position down until the bar gets there,
  // then lets it go: one line code per step, one end of scroll; then waits
  // for the deformation and the redraw.
  void ScrollTo(platform::ScrollBar* bar, int position) {
    const int steps = position - bar->Position();
    if (steps == 0) return;
    platform::test::PressKey(*bar, steps > 0 ? Qt::Key_Right : Qt::Key_Left, std::abs(steps) - 1);
    ASSERT_EQ(bar->Position(), position);
    WaitIdle();
  }

  const shared::ModelState& Model() const { return form->Doc().model; }
  const morvane::SettingsTable& Settings() const { return form->Doc().settings; }

  // The base vertices deformed on their own, with the window's extents.
  Vertices Deformed(const Vertices& base, const std::function<void(shared::ModelState&)>& deform) const {
    shared::ModelState model;
    model.vertices = model.baseVertices = base;
    deform(model);
    return model.vertices;
  }
  Vertices Twisted(const Vertices& base, morvane::Axis axis, int32_t delta, uint8_t reverse) const {
    return Deformed(base, [&](shared::ModelState& m) {
      morvane::Twist(m, form->Doc().extents, axis, delta, reverse);
    });
  }

  // Every per-axis value of a settings entry at its default.
  bool AtDefaults(int8_t entry) const {
    const morvane::SettingsTable& s = Settings();
    for (int8_t axis = 0; axis < morvane::kAxisCount; ++axis) {
      for (uint8_t side = 0; side < 2; ++side)
        if (s.GetTwistAngle(entry, axis, side) != 0 || s.GetSpreadAmount(entry, axis, side) != 1)
          return false;
      if (s.GetTwistReverse(entry, axis) != 0 || s.GetSpreadReverse(entry, axis) != 0 ||
          s.GetWaveHeight(entry, axis) != 0 || s.GetWaveCount(entry, axis) != 1 ||
          s.GetWaveLag(entry, axis) != 0 || s.GetZigzagHeight(entry, axis) != 0 ||
          s.GetZigzagCount(entry, axis) != 1 || s.GetZigzagLag(entry, axis) != 0)
        return false;
    }
    return true;
  }

  ScratchSettingsStore store;
  TempDir dir;
  const std::string temp = dir.Folder() + "temp/";
  const std::string data = dir.Folder() + "data/";
  std::unique_ptr<morvane::TMainForm> form;
};

// The window with the stand-in's sample loaded, and the clicks and pixel
// checks of the deformation and view controls.
class Controls : public MainWindow {
 protected:
  // After a FETCH: its re-import of the working file has run.
  void WaitReimport() { ASSERT_TRUE(window_driver::WaitFor([&] { return !Exists("Mvout.tmp") && Idle(); })); }

  void ClickTab(QWidget* page) {
    QTabBar* tabs = form->WorkPageControl->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(form->WorkPageControl->indexOf(page)).center());
    ASSERT_EQ(form->WorkPageControl->ActivePage(), page);
  }
  void ClickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }
  void ClickButton(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

  // The view image holds exactly what DrawPreview draws of the window's
  // model with its camera now.
  void ExpectViewShowsTheModel() {
    const platform::Canvas& shown = form->ObjectImage->Canvas();
    platform::Canvas expected(shown.Width(), shown.Height());
    expected.SetFont(shown.Font());
    shared::ModelState model = Model();
    morvane::DrawPreview(expected, model, form->Doc().extents, form->Doc().camera);
    int differ = 0;
    for (int y = 0; y < shown.Height(); ++y)
      for (int x = 0; x < shown.Width(); ++x) differ += shown.Pixel(x, y) != expected.Pixel(x, y);
    EXPECT_EQ(differ, 0);
  }
  int CountPixels(platform::TColor colour, QRect area) const {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        count += form->ObjectImage->Canvas().Pixel(x, y) == colour;
    return count;
  }
};
