/*
 * Keeps one program-wide screen cursor and a count of hide requests, and mirrors them onto Qt's
 * application override cursor. At most one entry on that stack belongs to this code.
 * SetScreenCursor and ScreenCursorScope change the chosen cursor, and ScreenCursorHidden raises
 * the count. After each change, ApplyScreenCursor pushes, swaps or pops that entry.
 */
#include "platform/cursor.h"

#include <QApplication>

namespace platform {

namespace {

TCursor screenCursor = crDefault;
int hiddenCount = 0;
bool overridePushed = false;  // whether the top override cursor is ours

// Brings the application's override cursor in line with the screen cursor.
void ApplyScreenCursor() {
  // A hide wins over any cursor: crCross with hiddenCount 1 pops our entry, so the ordinary
  // pointer shows.
  const bool wanted = screenCursor != crDefault && hiddenCount == 0;
  if (wanted && !overridePushed) {
    QApplication::setOverrideCursor(ToQCursor(screenCursor));
    overridePushed = true;
  } else if (wanted) {
    // Swapping the top entry instead of pushing keeps ours to one, so one restore undoes it.
    QApplication::changeOverrideCursor(ToQCursor(screenCursor));
  } else if (overridePushed) {
    QApplication::restoreOverrideCursor();
    overridePushed = false;
  }
}

}  // namespace

QCursor ToQCursor(TCursor cursor) {
  switch (cursor) {
    case crAppStart: return QCursor(Qt::BusyCursor);
    case crCross: return QCursor(Qt::CrossCursor);
    case crDefault: break;
  }
  return QCursor(Qt::ArrowCursor);
}

void SetScreenCursor(TCursor cursor) {
  screenCursor = cursor;
  ApplyScreenCursor();
}

TCursor ScreenCursor() { return screenCursor; }

// Saves the cursor in force so the destructor puts it back, even if another scope changed it
// meanwhile.
ScreenCursorScope::ScreenCursorScope(TCursor cursor) : saved_(screenCursor) {
  SetScreenCursor(cursor);
}

ScreenCursorScope::~ScreenCursorScope() { SetScreenCursor(saved_); }

ScreenCursorHidden::ScreenCursorHidden() {
  ++hiddenCount;
  ApplyScreenCursor();
}

ScreenCursorHidden::~ScreenCursorHidden() {
  --hiddenCount;
  ApplyScreenCursor();
}

}  // namespace platform
