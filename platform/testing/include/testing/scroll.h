#pragma once
// Scrolling a platform::ScrollBar as a user would, with real mouse and key
// events, so that the handlers see the scroll codes of real input.

#include <QStyle>

#include "platform/scrollbar.h"

namespace platform::test {

enum class Toward { Min, Max };

// The rectangle of one part of the bar (arrows, trough, thumb), in the bar's
// coordinates, as the bar's style lays it out now.
QRect PartRect(const ScrollBar& bar, QStyle::SubControl part);

// Clicks an arrow `clicks` times: each click one line and one end of scroll.
void ClickArrow(ScrollBar& bar, Toward toward, int clicks = 1);

// Clicks the trough between the thumb and an arrow: one page and one end of
// scroll. False, with nothing clicked, when the thumb leaves no trough there.
bool ClickTrough(ScrollBar& bar, Toward toward);

// Presses a key (arrows, Page Up/Down, Home, End) and lets it go; `repeats`
// auto-repeated presses come before the release, as when the key is held.
void PressKey(ScrollBar& bar, Qt::Key key, int repeats = 0);

// Drags the thumb from where it is to where `position` puts it, in `steps`
// mouse moves, and lets it go. Where the bar has fewer pixels than positions
// the thumb ends on the position its pixel stands for.
void DragThumb(ScrollBar& bar, int position, int steps = 3);

// One wheel notch over the bar, away from the user or toward them.
void TurnWheel(ScrollBar& bar, Toward toward);

}  // namespace platform::test
