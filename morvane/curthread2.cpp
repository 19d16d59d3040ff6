/*
 * Ends the busy state by restoring the default cursor, rearming the poll timer through ArmTimer
 * and enabling the window again.
 */
#include "curthread2.h"

#include <QWidget>

#include "curthread.h"
#include "platform/cursor.h"

namespace morvane {

void EndBusy(QTimer& fileDemon, QWidget& mainWindow) {
  platform::SetScreenCursor(platform::crDefault);
  ArmTimer(fileDemon);
  mainWindow.setEnabled(true);
}

}  // namespace morvane
