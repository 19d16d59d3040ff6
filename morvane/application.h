#pragma once
// The deformer's application object. No exception may cross Qt's event
// loop: one that an event handler lets out ends up here, where the mesh and
// the HOLD arrays are released and the message is shown in the application's
// error box; the loop then goes on.

#include <QApplication>

namespace morvane {

class TApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override;
};

// What the application does with an exception that reached it: releases the
// main window's mesh and HOLD arrays, then shows the message under the
// program's title.
void ShowException(const char* message);

}  // namespace morvane
