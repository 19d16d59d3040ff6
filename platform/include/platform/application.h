#pragma once
// The application object of every program: it runs the event loop and shows
// an exception that escapes an event handler in a box under the
// application's title, after which the program goes on. Exceptions never
// cross Qt's event loop.

#include <QApplication>

#include <exception>
#include <functional>

namespace platform {

class Application : public QApplication {
 public:
  Application(int& argc, char** argv);

  // The box for an exception: its message under the application's name,
  // OK button, stop icon.
  static void ShowException(const std::exception& exception);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace platform
