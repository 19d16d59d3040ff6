#include "platform/singleinstance.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest/QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "testing/temp_dir.h"

namespace {

using platform::NamedMutex;

// Every test keeps its lock files and sockets in a folder of its own.
class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("XDG_RUNTIME_DIR", runtime.Folder().c_str(), 1); }
  void TearDown() override { ::unsetenv("XDG_RUNTIME_DIR"); }

  // A probe process (see singleinstance_probe.cpp) with the same folder.
  std::unique_ptr<QProcess> StartProbe(const char* name, const char* exitCode) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.Folder()));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process->setProcessEnvironment(environment);
    process->start(SINGLE_INSTANCE_PROBE, {name, exitCode});
    EXPECT_TRUE(process->waitForStarted(10000));
    return process;
  }
  static std::string ReadLine(QProcess& process) {
    while (!process.canReadLine())
      if (!process.waitForReadyRead(10000)) return "(nothing)";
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
    EXPECT_TRUE(NamedMutex::Exists("ToolMutex"));  // looking does not take it
    EXPECT_FALSE(NamedMutex::Exists("OtherMutex"));
    NamedMutex second;
    EXPECT_FALSE(second.Create("ToolMutex"));
    EXPECT_FALSE(second.IsHeld());
    first.Release();
    EXPECT_FALSE(NamedMutex::Exists("ToolMutex"));
    EXPECT_TRUE(second.Create("ToolMutex"));
  }  // released with the object
  EXPECT_FALSE(NamedMutex::Exists("ToolMutex"));
}

TEST_F(SingleInstanceTest, NamesThatAreNoFileNamesAreRefused) {
  NamedMutex mutex;
  for (const char* name : {"", "../ToolMutex", "a/b", ".hidden", "bad name"}) {
    EXPECT_FALSE(mutex.Create(name)) << name;
    EXPECT_FALSE(NamedMutex::Exists(name)) << name;
  }
  EXPECT_TRUE(std::filesystem::is_empty(runtime.Folder()));
}

TEST_F(SingleInstanceTest, WithoutARuntimeFolderAPrivateFolderInTmpServes) {
  ::unsetenv("XDG_RUNTIME_DIR");
  const std::string folder = platform::InstanceFolder();
  EXPECT_EQ(folder, "/tmp/modeler-tools-" + std::to_string(::getuid()));
  struct stat info {};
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
  EXPECT_EQ(ReadLine(*second), "second reached=1");
  EXPECT_EQ(ReadLine(*first), "activated minimized=0 visible=1");

  // The first ends normally: the name is free again and the socket gone.
  first->closeWriteChannel();
  ASSERT_TRUE(first->waitForFinished(10000));
  EXPECT_EQ(first->exitCode(), 0);
  EXPECT_FALSE(NamedMutex::Exists("ProbeMutex"));
  EXPECT_FALSE(std::filesystem::exists(runtime / "ProbeMutex.socket"));
  platform::SingleInstance nobody("ProbeMutex");
  EXPECT_FALSE(nobody.ActivateRunning());
}

TEST_F(SingleInstanceTest, AFirstStartClearsTheSocketOfOneThatDied) {
  auto dead = StartProbe("ProbeMutex", "0");
  ASSERT_EQ(ReadLine(*dead), "ready");
  dead->kill();  // no clean up: the socket file stays, the lock goes with the process
  ASSERT_TRUE(dead->waitForFinished(10000));
  EXPECT_FALSE(NamedMutex::Exists("ProbeMutex"));

  platform::SingleInstance instance("ProbeMutex");
  EXPECT_FALSE(instance.AnotherIsRunning());
  ASSERT_TRUE(instance.Create());
  int activations = 0;
  QObject::connect(&instance, &platform::SingleInstance::Activated, [&] { ++activations; });
  auto second = StartProbe("ProbeMutex", "5");
  ASSERT_TRUE(second->waitForFinished(10000));
  EXPECT_EQ(second->exitCode(), 5);
  EXPECT_EQ(ReadLine(*second), "second reached=1");
  EXPECT_TRUE(QTest::qWaitFor([&] { return activations > 0; }, 10000));
  EXPECT_EQ(activations, 1);
}

}  // namespace
