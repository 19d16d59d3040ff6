// The deformer's start-up with real processes: one instance at a time.

#include <QApplication>
#include <QProcess>
#include <QWidget>
#include <QtTest/QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "model_files.h"
#include "platform/singleinstance.h"
#include "testing/desktop.h"
#include "testing/program_starts.h"
#include "testing/settings_store.h"
#include "testing/temp_dir.h"

namespace {

// A runtime folder for the instance marks and a settings store of their own.
class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir / "run");
    std::filesystem::permissions(dir / "run", std::filesystem::perms::owner_all);
    std::filesystem::create_directory(dir / "temp");
    ::setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
    store.WriteModelerKey(dir.Folder() + "temp/");
  }
  void TearDown() override {
    for (QProcess* process : {&first, &second}) {
      if (process->state() == QProcess::NotRunning) continue;
      process->kill();
      process->waitForFinished(5000);
    }
  }
  static void Start(QProcess& process) {
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(MORVANE_PATH, {});
    ASSERT_TRUE(process.waitForStarted(5000));
  }
  // The exit code of a process that ends by itself, the event loop running
  // meanwhile; -1000 when it does not end.
  static int ExitCode(QProcess& process) {
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 10000)) return -1000;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1000;
  }

  ScratchSettingsStore store;
  TempDir dir;
  QProcess first, second;
};

constexpr int kMinusOne = 255;  // -1 as the exit status of a process

TEST_F(Startup, ASecondStartBringsTheRunningInstanceToTheFrontAndEndsWithMinusOne) {
  // This process is the running instance, with its window minimized.
  platform::SingleInstance running("MorvaneMutex");
  ASSERT_TRUE(running.Create());
  QWidget window;
  window.showMinimized();
  running.SetMainWindow(&window);
  int activations = 0;
  QObject::connect(&running, &platform::SingleInstance::Activated, [&] { ++activations; });

  Start(second);
  EXPECT_EQ(ExitCode(second), kMinusOne);
  EXPECT_TRUE(QTest::qWaitFor([&] { return activations == 1; }, 5000));
  EXPECT_FALSE(window.isMinimized());
}

TEST_F(Startup, TwoStartsOfTheProgramLeaveOneRunning) {
  Start(first);
  // The first one runs its poll once it imports a model.
  model_files::WriteFile(dir / "temp/kvxout.tmp", model_files::ModelV81());
  ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(dir / "temp/Morvane.tmp"); }, 10000));

  Start(second);
  EXPECT_EQ(ExitCode(second), kMinusOne);
  EXPECT_EQ(first.state(), QProcess::Running);
}

// Started four times at the same moment (a double click that fires twice is
// two): the start that takes the mutex runs, the others end with -1.
TEST_F(Startup, OfStartsAtTheSameMomentOneRuns) {
  const SimultaneousStarts starts = StartAtTheSameMoment(MORVANE_PATH, 4);
  EXPECT_EQ(starts.running, 1);
  EXPECT_EQ(starts.exitCodes, std::vector<int>(3, kMinusOne));
}

// What a copy cut short by a kill left in the temp folder goes when the
// program starts; files of other names stay.
TEST_F(Startup, AStartRemovesCopiesCutShortFromTheTempFolder) {
  const std::string temp = dir.Folder() + "temp/";
  model_files::WriteFile(temp + ".copy-AbC123", model_files::ModelV81());
  const std::vector<std::string> others = {".copy-AbC12", "copy-AbC123", "Mvbkup.tmp", "kvxin.lod"};
  for (const std::string& name : others) model_files::WriteFile(temp + name, {1, 2, 3});
  Start(first);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !std::filesystem::exists(temp + ".copy-AbC123"); }, 10000));
  for (const std::string& name : others) EXPECT_TRUE(std::filesystem::exists(temp + name)) << name;
}

// A logout's SIGTERM, a lost session's SIGHUP and Ctrl+C's SIGINT end the
// program as File > Exit ends it: with 0, and the working files of the model
// it holds deleted.
TEST_F(Startup, AnEndSignalEndsTheProgramAndItsWorkingFilesGo) {
  const std::string working = dir / "temp/Morvane.tmp";
  const std::string backup = dir / "temp/Mvbkup.tmp";
  for (const int signal : kEndSignals) {
    SCOPED_TRACE(::strsignal(signal));
    QProcess program;
    StartWithDefaultEndSignals(program);
    Start(program);
    model_files::WriteFile(dir / "temp/kvxout.tmp", model_files::ModelV81());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::filesystem::exists(working) && std::filesystem::exists(backup); }, 10000));
    EXPECT_EQ(ExitCodeAfterSignal(program, signal), 0);
    EXPECT_FALSE(std::filesystem::exists(working));
    EXPECT_FALSE(std::filesystem::exists(backup));
  }
}

// A box open at that moment does not hold the end: it goes as if cancelled.
TEST_F(Startup, AnEndSignalWhileABoxIsOpenEndsTheProgram) {
  SKIP_UNLESS_X_SERVER("sees the box among the windows of the X server");
  // A folder in the way of the backup copy: the import fails with a box.
  std::filesystem::create_directory(dir / "temp/Mvbkup.tmp");
  model_files::WriteFile(dir / "temp/kvxout.tmp", model_files::ModelV81());
  StartWithDefaultEndSignals(first);
  Start(first);
  ASSERT_TRUE(QTest::qWaitFor([&] {
    const std::vector<std::string> titles = platform::test::XServerWindowTitles();
    return std::find(titles.begin(), titles.end(), "Error") != titles.end();
  }, 10000));
  EXPECT_EQ(ExitCodeAfterSignal(first, SIGTERM), 0);
}

// The program itself on an X server: a box it shows is titled by its caption
// alone, in the language of the locale.
TEST_F(Startup, TheProgramsBoxesAreTitledByTheirCaptionAlone) {
  SKIP_UNLESS_X_SERVER("reads the windows of another process from the X server");
  // A folder in the way of the backup copy: the import fails with a box.
  std::filesystem::create_directory(dir / "temp/Mvbkup.tmp");
  for (const auto& [locale, boxCaption] : {std::pair{"en_US.UTF-8", "Error"}, std::pair{"ja_JP.UTF-8", "エラー"}}) {
    SCOPED_TRACE(locale);
    const std::string caption = boxCaption;  // a lambda below takes it
    ::setenv("LC_ALL", locale, 1);
    model_files::WriteFile(dir / "temp/kvxout.tmp", model_files::ModelV81());
    QProcess program;
    Start(program);
    std::vector<std::string> titles;
    const bool shown = QTest::qWaitFor([&] {
      titles = platform::test::XServerWindowTitles();
      return std::find(titles.begin(), titles.end(), caption) != titles.end();
    }, 10000);
    EXPECT_TRUE(shown) << ::testing::PrintToString(titles);
    EXPECT_THAT(titles, ::testing::Not(::testing::Contains(::testing::HasSubstr("\u2014"))));
    program.kill();
    program.waitForFinished(5000);
  }
  ::setenv("LC_ALL", "C.UTF-8", 1);
}

}  // namespace
