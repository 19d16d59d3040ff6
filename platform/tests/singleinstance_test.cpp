/*
 * Tests NamedMutex and SingleInstance, whose lock files and sockets live in the folder named by
 * XDG_RUNTIME_DIR; each test points that variable at its own temporary folder. Whole-program
 * behaviour is checked through singleinstance_probe processes started by QProcess. The test reads
 * the probe's output with ReadLine: "ready" once it listens, "second" for a refused start, and one
 * "activated" line for each later start. Closing the probe's standard input ends it.
 */
#include "platform/singleinstance.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest/QTest>
#include <QWidget>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "testing/temp_dir.h"

namespace {

using platform::NamedMutex;

// Every test keeps its lock files and sockets in a folder of its own.
class SingleInstanceTest : public ::testing::Test {
 protected:
  // Set here so that in-process objects and InstanceFolder use the test's folder. TearDown unsets
  // it so it does not leak into other tests.
  void SetUp() override { ::setenv("XDG_RUNTIME_DIR", runtime.Folder().c_str(), 1); }
  void TearDown() override { ::unsetenv("XDG_RUNTIME_DIR"); }

  // A probe process (see singleinstance_probe.cpp) with the same folder.
  std::unique_ptr<QProcess> StartProbe(const char* name, const char* exitCode) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.Folder()));
    // The offscreen platform lets the probe open its window without a display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process->setProcessEnvironment(environment);
    process->start(SINGLE_INSTANCE_PROBE, {name, exitCode});
    // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(process->waitForStarted(10000));
    return process;
  }
  static std::string ReadLine(QProcess& process) {
    // Waits up to 10 s for each chunk of output until a whole line is there. On a timeout it
    // returns "(nothing)", so the comparison fails instead of hanging.
    while (!process.canReadLine())
      if (!process.waitForReadyRead(10000)) return "(nothing)";
    // trimmed() drops the line break, so results compare against bare words.
    return process.readLine().trimmed().toStdString();
  }

  TempDir runtime;
};

TEST_F(SingleInstanceTest, AMutexExistsWhileHeldAndNamesAreSeparate) {
  EXPECT_FALSE(NamedMutex::Exists("ToolMutex"));
  {
    NamedMutex first;
    ASSERT_TRUE(first.Create("ToolMutex"));
    EXPECT_TRUE(first.IsHeld());
    EXPECT_TRUE(NamedMutex::Exists("ToolMutex"));
    // Asking a second time must still say true: Exists only looks and never takes the mutex.
    EXPECT_TRUE(NamedMutex::Exists("ToolMutex"));  // looking does not take it
    EXPECT_FALSE(NamedMutex::Exists("OtherMutex"));
    NamedMutex second;
    // While `first` holds the name, a second Create fails and `second` holds nothing.
    EXPECT_FALSE(second.Create("ToolMutex"));
    EXPECT_FALSE(second.IsHeld());
    first.Release();
    // Once the name is released it reads as free, and another object can take it.
    EXPECT_FALSE(NamedMutex::Exists("ToolMutex"));
    EXPECT_TRUE(second.Create("ToolMutex"));
  }  // released with the object
  EXPECT_FALSE(NamedMutex::Exists("ToolMutex"));
}

TEST_F(SingleInstanceTest, NamesThatAreNoFileNamesAreRefused) {
  NamedMutex mutex;
  // Refused names cover the empty name, path separators, a leading dot and a space.
  for (const char* name : {"", "../ToolMutex", "a/b", ".hidden", "bad name"}) {
    EXPECT_FALSE(mutex.Create(name)) << name;
    EXPECT_FALSE(NamedMutex::Exists(name)) << name;
  }
  // A refused name leaves no file behind in the folder.
  EXPECT_TRUE(std::filesystem::is_empty(runtime.Folder()));
}

TEST_F(SingleInstanceTest, WithoutARuntimeFolderAPrivateFolderInTmpServes) {
  ::unsetenv("XDG_RUNTIME_DIR");
  const std::string folder = platform::InstanceFolder();
  // Without the variable, the fallback folder is named after the user's uid.
  EXPECT_EQ(folder, "/tmp/modeler-tools-" + std::to_string(::getuid()));
  struct stat info {};
  // lstat does not follow a symbolic link, so the checks below see the entry itself: a directory
  // with mode 0700.
  ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ::setenv("XDG_RUNTIME_DIR", runtime.Folder().c_str(), 1);
  EXPECT_EQ(platform::InstanceFolder(), runtime.Folder());
}

TEST_F(SingleInstanceTest, ASecondStartRaisesTheFirstAndEndsWithItsOwnCode) {
  auto first = StartProbe("ProbeMutex", "0");
  ASSERT_EQ(ReadLine(*first), "ready");
  EXPECT_TRUE(NamedMutex::Exists("ProbeMutex"));

  auto second = StartProbe("ProbeMutex", "7");
  ASSERT_TRUE(second->waitForFinished(10000));
  EXPECT_EQ(second->exitCode(), 7);
  EXPECT_EQ(ReadLine(*second), "second");
  // The probe started minimized, so this line shows that activation restored and showed its
  // window.
  EXPECT_EQ(ReadLine(*first), "activated minimized=0 visible=1");

  // The first ends normally: the name is free again and the socket gone.
  first->closeWriteChannel();
  ASSERT_TRUE(first->waitForFinished(10000));
  EXPECT_EQ(first->exitCode(), 0);
  EXPECT_FALSE(NamedMutex::Exists("ProbeMutex"));
  EXPECT_FALSE(std::filesystem::exists(runtime / "ProbeMutex.socket"));
  platform::SingleInstance nobody("ProbeMutex");
  // With no instance listening, ActivateRunning reports false.
  EXPECT_FALSE(nobody.ActivateRunning());
}

// Starts at the same moment: the one that takes the mutex runs, every other
// one brings it to the front, once it listens, and ends with its own code.
TEST_F(SingleInstanceTest, OfStartsAtTheSameMomentExactlyOneRuns) {
  constexpr int kStarts = 4;
  std::vector<std::unique_ptr<QProcess>> starts;
  for (int i = 0; i < kStarts; ++i) starts.push_back(StartProbe("ProbeMutex", "7"));
  const auto ended = [&] {
    return std::count_if(starts.begin(), starts.end(),
                         [](const auto& start) { return start->state() == QProcess::NotRunning; });
  };
  // Waits up to 20 s until all starts but one have ended; the one still running is the one that
  // took the mutex.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ended() == kStarts - 1; }, 20000)) << ended() << " ended";
  QProcess* running = nullptr;
  for (auto& start : starts) {
    if (start->state() != QProcess::NotRunning) {
      running = start.get();
      continue;
    }
    EXPECT_EQ(start->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(start->exitCode(), 7);
    EXPECT_EQ(ReadLine(*start), "second");
  }
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(ReadLine(*running), "ready");
  // "ready" is printed before the event loop starts, so it comes before the three activation
  // lines.
  for (int i = 1; i < kStarts; ++i)
    EXPECT_EQ(ReadLine(*running), "activated minimized=0 visible=1") << i;
  running->closeWriteChannel();
  ASSERT_TRUE(running->waitForFinished(10000));
  EXPECT_EQ(running->exitCode(), 0);
}

TEST_F(SingleInstanceTest, AClaimTakesTheMutexOrLeavesItToItsHolder) {
  platform::SingleInstance first("ToolMutex"), second("ToolMutex");
  EXPECT_TRUE(first.Claim());
  EXPECT_TRUE(NamedMutex::Exists("ToolMutex"));
  QWidget window;
  first.SetMainWindow(&window);  // answers later starts from now on
  int activations = 0;
  QObject::connect(&first, &platform::SingleInstance::Activated, [&] { ++activations; });
  // The refused Claim signals `first`, whose Activated arrives through the event loop that
  // qWaitFor keeps running.
  EXPECT_FALSE(second.Claim());
  EXPECT_TRUE(QTest::qWaitFor([&] { return activations == 1; }, 10000));
  first.Release();
  EXPECT_TRUE(second.Claim());
  // Without a usable name there is no mark to take: the program runs on.
  platform::SingleInstance unmarked("bad name");
  // The name "bad name" is refused as a mutex name, yet Claim still returns true, so the program
  // runs on.
  EXPECT_TRUE(unmarked.Claim());
}

TEST_F(SingleInstanceTest, AFirstStartClearsTheSocketOfOneThatDied) {
  auto dead = StartProbe("ProbeMutex", "0");
  ASSERT_EQ(ReadLine(*dead), "ready");
  // kill() skips the probe's Release, which leaves a stale socket file from a start that no longer
  // holds the lock.
  dead->kill();  // no clean up: the socket file stays, the lock goes with the process
  ASSERT_TRUE(dead->waitForFinished(10000));
  EXPECT_FALSE(NamedMutex::Exists("ProbeMutex"));

  platform::SingleInstance instance("ProbeMutex");
  EXPECT_FALSE(instance.AnotherIsRunning());
  // Create has to take over the dead process's socket path; otherwise the second probe below could
  // not reach this instance.
  ASSERT_TRUE(instance.Create());
  int activations = 0;
  QObject::connect(&instance, &platform::SingleInstance::Activated, [&] { ++activations; });
  auto second = StartProbe("ProbeMutex", "5");
  ASSERT_TRUE(second->waitForFinished(10000));
  EXPECT_EQ(second->exitCode(), 5);
  EXPECT_EQ(ReadLine(*second), "second");
  EXPECT_TRUE(QTest::qWaitFor([&] { return activations > 0; }, 10000));
  // Exactly one activation is expected for the one later start.
  EXPECT_EQ(activations, 1);
}

}  // namespace
