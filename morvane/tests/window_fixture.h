#pragma once
// The deformer's window on the offscreen platform, with a temp folder and a
// model-data folder of its own, and models handed over as the modeler does.

#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QStatusBar>
#include <QLabel>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "main.h"
#include "model_files.h"
#include "modeler_store.h"
#include "platform/cursor.h"
#include "testing/temp_dir.h"
#include "window_driver.h"

// A temp folder and a model-data folder named in a settings store of their
// own, and the window, made in the language the test asks for.
class MainWindow : public ::testing::Test {
 protected:
  using Bytes = model_files::Bytes;

  void SetUp() override {
    std::filesystem::create_directory(dir / "temp");
    std::filesystem::create_directory(dir / "data");
    UseModelerStore(dir / "store.ini", temp, data);
  }
  void TearDown() override {
    form.reset();
    platform::SetScreenCursor(platform::crDefault);
    ::unsetenv("MODELER_REGISTRY");
  }

  void Open(const char* locale = "en_US.UTF-8") {
    ::setenv("LC_ALL", locale, 1);
    form = std::make_unique<morvane::TMainForm>();
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  // Hands a model over as the modeler does and waits for its import.
  void Import(const Bytes& bytes, const QString& counts) {
    model_files::WriteFile(In("kvxout.tmp"), bytes);
    ASSERT_TRUE(window_driver::WaitFor([&] { return form->StatusText->text() == counts && !Exists("kvxout.tmp"); }))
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
  // origin, current), "a" and "B".
  Bytes Sample(bool v91 = false) {
    const std::string path = dir / "sample.kvx";
    const QString file = QString::fromStdString(path);
    EXPECT_EQ(Modeler(v91 ? QStringList{"sample", "--v91", file} : QStringList{"sample", file}), 0);
    return model_files::ReadFile(path);
  }

  TempDir dir;
  const std::string temp = dir.Folder() + "temp/";
  const std::string data = dir.Folder() + "data/";
  std::unique_ptr<morvane::TMainForm> form;
};

