// Keeps the single-instance rule of the programs under the name given as the
// first argument, the way the programs start. A second start asks the running
// one for the front, says "second" and ends with the code given as the second
// argument. The first says "ready" once it listens, "activated <window
// state>" for each later start, and ends with 0 when its standard input
// closes.

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/singleinstance.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  platform::SingleInstance instance(argv[1]);
  if (!instance.Claim()) {
    std::printf("second\n");
    return std::atoi(argv[2]);
  }
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("probe");
  window.showMinimized();
  instance.SetMainWindow(&window);
  QObject::connect(&instance, &platform::SingleInstance::Activated, [&] {
    std::printf("activated minimized=%d visible=%d\n", window.isMinimized() ? 1 : 0,
                window.isVisible() ? 1 : 0);
    std::fflush(stdout);
  });
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buffer[64];
    if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) app.quit();
  });
  std::printf("ready\n");
  std::fflush(stdout);
  const int result = app.exec();
  instance.Release();
  return result;
}
