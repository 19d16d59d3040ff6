#pragma once
// Driving the deformer's window as a user would: menu items clicked through
// the menu bar, file dialogs and message boxes answered in a scripted order.

#include <QtTest/QTest>

#include <functional>

#include "testing/modal.h"

namespace window_driver {

using platform::test::ClickMenuItem;
using platform::test::ModalScript;
using platform::test::Shown;

// Waits, running the event loop, until `done` holds; false after `ms`.
inline bool WaitFor(const std::function<bool()>& done, int ms = 3000) {
  return QTest::qWaitFor(done, ms);
}

}  // namespace window_driver
