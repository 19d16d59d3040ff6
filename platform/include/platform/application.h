#pragma once
// The application object of every program: it runs the event loop and shows
// an exception that escapes an event handler in a box under the
// application's title, after which the program goes on. Exceptions never
// cross Qt's event loop.
// It gives every window the programs' look (WindowStyle), the UI font
// (UiFont) and Qt's texts in the system's language. The programs set the
// application's name but never a display name, which a desktop would append
// to every window title: the boxes' captions stand alone.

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
