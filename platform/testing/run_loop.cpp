/*
 * Runs the application's own loop under a single-shot 10 s timer; if the timer fires, it exits the
 * loop with kLoopHeld.
 */
#include "testing/run_loop.h"

#include <QCoreApplication>
#include <QTimer>

#include "platform/application.h"

namespace platform::test {

int RunLoop(QWidget& mainWindow) {
  auto* application = dynamic_cast<Application*>(QCoreApplication::instance());
  // Without a platform::Application nothing runs.
  if (!application) return kLoopHeld;
  QTimer bound;
  bound.setSingleShot(true);
  QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(kLoopHeld); });
  bound.start(10000);
  return application->Run(mainWindow);
}

}  // namespace platform::test
