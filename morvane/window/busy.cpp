/*
 * Busy is kept only as the screen cursor. BeginBusy stops the poll timer and shows the
 * application-start cursor, EndBusy undoes both, and IsBusy reads the cursor.
 */
#include "window/busy.h"

#include <QTimer>
#include <QWidget>

#include "platform/cursor.h"

namespace morvane {

void ArmTimer(QTimer& timer) {
  if (!timer.isActive()) timer.start();
}

void BeginBusy(QTimer& fileDemon) {
  fileDemon.stop();
  platform::SetScreenCursor(platform::crAppStart);
}

void EndBusy(QTimer& fileDemon, QWidget& mainWindow) {
  platform::SetScreenCursor(platform::crDefault);
  ArmTimer(fileDemon);
  mainWindow.setEnabled(true);
}

bool IsBusy() { return platform::ScreenCursor() == platform::crAppStart; }

}  // namespace morvane
