#include "testing/program_starts.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest/QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "testing/temp_dir.h"

namespace {

// This process's environment, on the offscreen platform and with the
// runtime folder (the instance marks) `runtime`.
QProcessEnvironment ProgramEnvironment(const TempDir& runtime) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.Folder()));
  return environment;
}

}  // namespace

SimultaneousStarts StartAtTheSameMoment(const QString& program, int count) {
  TempDir folder;
  const QProcessEnvironment environment = ProgramEnvironment(folder);
  // Each start waits in a shell on a pipe that this process holds open, and
  // runs the program when the pipe closes: all of them in the same instant,
  // rather than one process start after the other.
  const std::string gate = folder / "gate";
  if (::mkfifo(gate.c_str(), 0600) != 0) return {};
  const int held = ::open(gate.c_str(), O_RDWR | O_CLOEXEC);
  std::vector<std::unique_ptr<QProcess>> starts;
  for (int i = 0; i < count; ++i) {
    auto start = std::make_unique<QProcess>();
    start->setProcessEnvironment(environment);
    start->setProcessChannelMode(QProcess::ForwardedChannels);
    start->start("/bin/sh", {"-c", "read line < \"$0\"; exec \"$1\"", QString::fromStdString(gate), program});
    start->waitForStarted(10000);
    starts.push_back(std::move(start));
  }
  QTest::qWait(300);  // every shell waits on the pipe by now
  ::close(held);

  const auto ended = [&] {
    return std::count_if(starts.begin(), starts.end(),
                         [](const auto& start) { return start->state() == QProcess::NotRunning; });
  };
  // The result is read from the starts below, whichever way the wait ends.
  static_cast<void>(QTest::qWaitFor([&] { return ended() >= count - 1; }, 20000));
  QTest::qWait(300);  // one that ends late would be seen ending

  SimultaneousStarts result;
  for (auto& start : starts) {
    if (start->state() != QProcess::NotRunning) {
      ++result.running;
      start->kill();
      start->waitForFinished(10000);
    } else {
      result.exitCodes.push_back(start->exitStatus() == QProcess::NormalExit ? start->exitCode() : -1000);
    }
  }
  return result;
}

void StartWithDefaultEndSignals(QProcess& process) {
  // Runs in the child between fork and exec: signal(2) alone, which is
  // async-signal-safe.
  process.setChildProcessModifier([] {
    for (const int signal : kEndSignals) ::signal(signal, SIG_DFL);
  });
}

int ExitCodeAfterSignal(QProcess& process, int signal) {
  // Never kill(0, ...): that would reach this process's whole group.
  if (process.state() != QProcess::Running || process.processId() <= 0) return kCrashed;
  ::kill(static_cast<pid_t>(process.processId()), signal);
  if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 10000)) {
    process.kill();
    process.waitForFinished(10000);
    return kNotEnded;
  }
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : kCrashed;
}

std::vector<int> ExitCodesOnEndSignals(const QString& program, const QString& mutexName) {
  std::vector<int> exitCodes;
  for (const int signal : kEndSignals) {
    TempDir runtime;
    QProcess process;
    process.setProcessEnvironment(ProgramEnvironment(runtime));
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    StartWithDefaultEndSignals(process);
    process.start(program, {});
    const std::string socket = runtime / (mutexName + ".socket").toStdString();
    const bool shown = process.waitForStarted(10000) &&
                       QTest::qWaitFor([&] { return std::filesystem::exists(socket); }, 10000);
    exitCodes.push_back(shown ? ExitCodeAfterSignal(process, signal) : kNotEnded);
  }
  return exitCodes;
}
