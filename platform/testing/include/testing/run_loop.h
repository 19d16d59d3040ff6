#pragma once
// The programs' event loop in a test: platform::Application::Run, ended by
// the test itself after 10 s at the latest, so that a test of the loop's
// own ends fails rather than hangs.

class QWidget;

namespace platform::test {

// What RunLoop returns when the loop did not end by itself.
constexpr int kLoopHeld = -3000;

// Runs the test application's loop for `mainWindow` (Application::Run) and
// returns what Run returns, or kLoopHeld.
int RunLoop(QWidget& mainWindow);

}  // namespace platform::test
