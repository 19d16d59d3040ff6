#pragma once
// Mouse cursors: the cursor of one control and the screen cursor, which
// overrides the cursor of every window of the program while it is not the
// default one.

#include <QCursor>

namespace platform {

enum TCursor {
  crDefault,   // the control's own cursor (the arrow for most)
  crAppStart,  // the arrow with a busy mark: the program works, input still goes on
  crCross,     // cross hair
};

QCursor ToQCursor(TCursor cursor);

// The screen cursor. Setting it to anything but crDefault shows that cursor
// over every window of the program (through an override cursor of the
// application); crDefault gives every control its own cursor back. Only this
// module sets override cursors.
void SetScreenCursor(TCursor cursor);
TCursor ScreenCursor();

// Sets the screen cursor for the life of the guard, then puts back the one
// that was set before.
class ScreenCursorScope {
 public:
  explicit ScreenCursorScope(TCursor cursor);
  ~ScreenCursorScope();
  ScreenCursorScope(const ScreenCursorScope&) = delete;
  ScreenCursorScope& operator=(const ScreenCursorScope&) = delete;

 private:
  TCursor saved_;
};

// While one of these lives, the screen cursor is not shown (every control
// shows its own cursor), although ScreenCursor() still reports it and may be
// changed meanwhile; modal boxes use it, so that the user sees the ordinary
// pointer over them even while the program is busy.
class ScreenCursorHidden {
 public:
  ScreenCursorHidden();
  ~ScreenCursorHidden();
  ScreenCursorHidden(const ScreenCursorHidden&) = delete;
  ScreenCursorHidden& operator=(const ScreenCursorHidden&) = delete;
};

}  // namespace platform
