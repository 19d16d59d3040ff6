#include "testing/program_starts.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest/QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "testing/temp_dir.h"

SimultaneousStarts StartAtTheSameMoment(const QString& program, int count) {
  TempDir folder;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(folder.Folder()));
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
  QTest::qWaitFor([&] { return ended() >= count - 1; }, 20000);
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
