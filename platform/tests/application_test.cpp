/*
 * Checks that an exception thrown by a widget's mouse handler is shown in a message box with the
 * exception's text, the application's name as caption, the Stop icon and an Ok button, and that
 * the event loop then keeps handling input.
 */
#include "platform/application.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>

#include "testing/modal.h"

namespace {

// A widget whose mouse handler fails the way a program's handler might.
class Failing : public QWidget {
 protected:
  void mousePressEvent(QMouseEvent*) override { throw std::runtime_error("Out of memory."); }
};

TEST(Application, ShowsAnExceptionFromAHandlerAndGoesOn) {
  ASSERT_NE(dynamic_cast<platform::Application*>(QCoreApplication::instance()), nullptr);
  QApplication::setApplicationName("Zahlix");
  Failing widget;
  widget.resize(40, 40);
  widget.show();

  // The single answer presses Ok on the first box; any later box is recorded and closed by the
  // answerer.
  platform::test::MessageBoxAnswerer answerer({platform::MsgResult::Ok});
  QTest::mouseClick(&widget, Qt::LeftButton);
  ASSERT_EQ(answerer.Boxes().size(), 1u);
  EXPECT_EQ(answerer.Boxes()[0].text, "Out of memory.");
  EXPECT_EQ(answerer.Boxes()[0].caption, "Zahlix");
  EXPECT_EQ(answerer.Boxes()[0].icon, platform::MsgIcon::Stop);
  EXPECT_EQ(answerer.Boxes()[0].buttons, platform::MsgButtons::Ok);

  QTest::mouseClick(&widget, Qt::LeftButton);  // the loop still runs
  // The second throw shows a second box, so the first exception did not end the loop.
  EXPECT_EQ(answerer.Boxes().size(), 2u);
}

}  // namespace
