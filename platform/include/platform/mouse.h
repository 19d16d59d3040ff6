#pragma once
// The mouse as the programs' handlers see it: which button went down or up,
// and the shift state (modifier keys and buttons held) at the event.

#include <QFlags>
#include <QMouseEvent>

namespace platform {

enum MouseButton { mbLeft, mbRight, mbMiddle };

enum ShiftFlag {
  ssShift = 0x01,
  ssAlt = 0x02,
  ssCtrl = 0x04,
  ssLeft = 0x08,    // left button held
  ssRight = 0x10,   // right button held
  ssMiddle = 0x20,  // middle button held
  ssDouble = 0x40,  // the press is the second of a double click
};
Q_DECLARE_FLAGS(ShiftState, ShiftFlag)

// The buttons held after the event: a press includes its button, a release
// no longer does. `doubleClick` adds ssDouble.
ShiftState ShiftStateOf(const QMouseEvent& event, bool doubleClick = false);
// Buttons other than the three count as the left one.
MouseButton MouseButtonOf(Qt::MouseButton button);

}  // namespace platform

Q_DECLARE_OPERATORS_FOR_FLAGS(platform::ShiftState)
