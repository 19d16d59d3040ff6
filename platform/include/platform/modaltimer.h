#pragma once
// Timers whose work must wait while a modal window of the program is open
// (the handler that opened it may still be using what the timer would
// change). Such a timer does not keep waking up meanwhile: it stops, and
// starts again, with its whole interval, when that window closes.

class QTimer;

namespace platform {

// Called first by such a timer's handler. With a modal window open: the
// timer stops until that window is closed (hidden or destroyed) and then
// starts again, unless it was started meanwhile; true, and the handler
// returns without doing its work. With none: false, nothing changes.
bool DeferWhileModal(QTimer& timer);

}  // namespace platform
