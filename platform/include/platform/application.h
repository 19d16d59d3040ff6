#pragma once
// The application object of every program: it runs the event loop and shows
// an exception that escapes an event handler in a box under the
// application's title, after which the program goes on. Exceptions never
// cross Qt's event loop.
// It gives every window the programs' look (WindowStyle), the UI font
// (UiFont) and Qt's texts in the system's language. The programs set the
// application's name but never a display name, which a desktop would append
// to every window title: the boxes' captions stand alone.
//
// Run is the programs' event loop. Beside the close of the main window, a
// signal that asks the program to end (platform/endsignals.h) ends it: the
// loop and every loop a box or dialog runs end, and the main window is then
// closed as its close box closes it.

#include <QApplication>

#include <exception>
#include <functional>

class QSocketNotifier;

namespace platform {

class Application : public QApplication {
 public:
  Application(int& argc, char** argv);

  // The box for an exception: its message under the application's name,
  // OK button, stop icon.
  static void ShowException(const std::exception& exception);

  bool notify(QObject* receiver, QEvent* event) override;

  // Runs the event loop until the main window has closed, and returns what
  // exec() returns, 0 for that end.
  //
  // While an EndSignals lives, SIGTERM, SIGHUP and SIGINT end the loop as
  // well, also one that came before: a popup menu open then closes, every box
  // and dialog open then ends as if cancelled (its exec() returns, so the
  // handler that opened it goes on to its end; a box shown after that
  // returns at once), the loop ends with 0, and then the main window is
  // closed, as the close box closes it, and Run returns. The program then
  // ends as its File > Exit ends it: its window's close and destructor clean
  // up. That close runs after the loop and must ask nothing: a box there
  // would wait for an answer that a logout never gives (none of the
  // programs' closes shows one).
  int Run(QWidget& mainWindow);

 private:
  // On the GUI thread, when the end signals' descriptor is readable.
  void EndSignalArrived();

  QSocketNotifier* endNotifier_ = nullptr;
  bool endRequested_ = false;
};

}  // namespace platform
