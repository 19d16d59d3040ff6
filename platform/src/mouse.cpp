/*
 * Translates Qt mouse events into this program's ShiftState flags and MouseButton values.
 */
#include "platform/mouse.h"

namespace platform {

ShiftState ShiftStateOf(const QMouseEvent& event, bool doubleClick) {
  ShiftState state;
  const Qt::KeyboardModifiers keys = event.modifiers();
  // These are the buttons held after the event, so a release no longer includes the released
  // button.
  const Qt::MouseButtons buttons = event.buttons();
  if (keys & Qt::ShiftModifier) state |= ssShift;
  if (keys & Qt::AltModifier) state |= ssAlt;
  if (keys & Qt::ControlModifier) state |= ssCtrl;
  if (buttons & Qt::LeftButton) state |= ssLeft;
  if (buttons & Qt::RightButton) state |= ssRight;
  if (buttons & Qt::MiddleButton) state |= ssMiddle;
  if (doubleClick) state |= ssDouble;
  return state;
}

MouseButton MouseButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    // Left, and any other button such as a side button, map to mbLeft.
    default: return mbLeft;
  }
}

}  // namespace platform
