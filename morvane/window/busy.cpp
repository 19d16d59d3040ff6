#include "curthread.h"

#include <QTimer>

#include "platform/cursor.h"

namespace morvane {

void ArmTimer(QTimer& timer) {
  if (!timer.isActive()) timer.start();
}

void BeginBusy(QTimer& fileDemon) {
  fileDemon.stop();
  platform::SetScreenCursor(platform::crAppStart);
}

bool IsBusy() { return platform::ScreenCursor() == platform::crAppStart; }

}  // namespace morvane
