/*
 * Routes every event through Qt's dispatch and catches any exception a handler lets out, so the
 * event loop keeps running after the error box.
 */
#include "application.h"

#include <exception>

#include "main.h"
#include "platform/dialogs.h"

namespace morvane {

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowException(error.what());
  } catch (...) {
    ShowException("Unknown exception.");
  }
  // Reached only after a catch, so the caught event reports as unhandled.
  return false;
}

void ShowException(const char* message) {
  if (MainForm) shared::ReleaseMesh(MainForm->Doc().model, 0);
  platform::MessageBox(message, "Morvane", platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}

}  // namespace morvane
