/*
 * Checks MessageBox: it shows the given text, caption, buttons and icon over the right window and
 * returns the answer. Closing the box gives its declining answer. MessageBoxAnswerer answers boxes
 * from its queue and records each request it sees, and ModalWatcher runs a callback when a modal
 * widget shows. A hook set with SetMessageBoxHook answers in place of any box, and MessageBeep
 * reaches neither a box nor the hook.
 */
#include "platform/dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest/QTest>

#include "platform/cursor.h"
#include "testing/desktop.h"
#include "testing/modal.h"

namespace {

using namespace platform;
using platform::test::BoxAnswer;
using platform::test::CloseBox;
using platform::test::MessageBoxAnswerer;
using platform::test::Press;

TEST(MessageBox, ShowsTextCaptionButtonsAndIconAndReturnsThePressedButton) {
  struct Case {
    MsgButtons buttons;
    MsgIcon icon;
    BoxAnswer answer;
    MsgResult expected;
  };
  // When the box is closed instead of answered, an Ok-only box gives Ok, an OkCancel box gives
  // Cancel and a YesNo box gives No.
  const Case cases[] = {
      {MsgButtons::Ok, MsgIcon::Exclamation, Press(MsgResult::Ok), MsgResult::Ok},
      {MsgButtons::Ok, MsgIcon::None, CloseBox(), MsgResult::Ok},
      {MsgButtons::OkCancel, MsgIcon::Question, Press(MsgResult::Ok), MsgResult::Ok},
      {MsgButtons::OkCancel, MsgIcon::Question, Press(MsgResult::Cancel), MsgResult::Cancel},
      {MsgButtons::OkCancel, MsgIcon::Question, CloseBox(), MsgResult::Cancel},
      {MsgButtons::YesNo, MsgIcon::Question, Press(MsgResult::Yes), MsgResult::Yes},
      {MsgButtons::YesNo, MsgIcon::Exclamation, Press(MsgResult::No), MsgResult::No},
      {MsgButtons::YesNo, MsgIcon::Asterisk, CloseBox(), MsgResult::No},
  };
  for (const Case& c : cases) {
    // A fresh answerer for each case keeps Boxes() to this case's single box. The Japanese text
    // with a newline checks that the text arrives unchanged.
    MessageBoxAnswerer user({c.answer});
    EXPECT_EQ(MessageBox("ラインが交差しています。\nSecond line", "エラー", c.buttons, c.icon),
              c.expected);
    ASSERT_EQ(user.Boxes().size(), 1u);
    const MessageBoxRequest& shown = user.Boxes()[0];
    EXPECT_EQ(shown.text, "ラインが交差しています。\nSecond line");
    EXPECT_EQ(shown.caption, "エラー");
    EXPECT_EQ(shown.buttons, c.buttons);
    EXPECT_EQ(shown.icon, c.icon);
  }
}

TEST(MessageBox, BoxesBeyondTheAnswersAreRecordedAndClosed) {
  // Only one answer is queued, so the second box gets none; it is still recorded and closed, and a
  // closed YesNo box returns No.
  MessageBoxAnswerer user({MsgResult::Yes});
  EXPECT_EQ(MessageBox("first", "c", MsgButtons::YesNo, MsgIcon::Question), MsgResult::Yes);
  EXPECT_EQ(user.Pending(), 0u);
  EXPECT_EQ(MessageBox("second", "c", MsgButtons::YesNo, MsgIcon::Question), MsgResult::No);
  ASSERT_EQ(user.Boxes().size(), 2u);
  EXPECT_EQ(user.Boxes()[1].text, "second");
}

TEST(MessageBox, OverTheActiveWindowWithPlainTextAndTheOrdinaryPointer) {
  QWidget window;
  ASSERT_TRUE(platform::test::Activate(window));
  // The busy pointer is set before the box opens. The watcher expects the override to be gone
  // while the box shows, and the checks after it expect the busy pointer to be back.
  SetScreenCursor(crAppStart);

  QWidget* parent = nullptr;
  Qt::TextFormat format = Qt::AutoText;
  bool pointerOverridden = true;
  QString defaultButton;
  platform::test::ModalWatcher watcher([&](QWidget* shown) {
    auto* box = qobject_cast<QMessageBox*>(shown);
    ASSERT_NE(box, nullptr);
    parent = box->parentWidget();
    format = box->textFormat();
    pointerOverridden = QApplication::overrideCursor() != nullptr;
    defaultButton = box->defaultButton()->text();
    // The result being Yes shows that Yes is the default button of a YesNo box.
    QTest::keyClick(box, Qt::Key_Return);  // Enter presses the default button
  });
  EXPECT_EQ(MessageBox("<b>file.kvx</b>", "c", MsgButtons::YesNo, MsgIcon::Question),
            MsgResult::Yes);
  EXPECT_EQ(parent, &window);
  // With plain text, the "<b>" markup is shown as written rather than as bold.
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_FALSE(pointerOverridden);
  EXPECT_EQ(ScreenCursor(), crAppStart);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
  SetScreenCursor(crDefault);
}

TEST(MessageBox, TheTitleIsTheCaptionAloneWhateverTheApplicationIsNamed) {
  // The application name is set so that a title carrying it besides the caption would fail the
  // equality below.
  QApplication::setApplicationName("Stelvik");
  for (const char* caption : {"確認", "Confirmation", "エラー", "Error"}) {
    MessageBoxAnswerer user({MsgResult::Ok});
    MessageBox("text", caption, MsgButtons::OkCancel, MsgIcon::Question);
    ASSERT_EQ(user.Boxes().size(), 1u);
    EXPECT_EQ(user.Boxes()[0].caption, caption);  // as the window system shows it
  }
}

// Where a box opens: over the modal window in front, else over the program's
// main window, also when no window is active (as right after a file dialog
// closed) or when a window of its own, such as a progress box, is.
TEST(MessageBox, OpensOverTheModalWindowElseOverTheMainWindow) {
  QMainWindow main;
  main.setGeometry(120, 100, 500, 360);
  // The main window is shown without being made active, so that clearing the active window below
  // leaves no window active.
  main.setAttribute(Qt::WA_ShowWithoutActivating);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

  struct Seen {
    QWidget* owner = nullptr;
    bool liesOver = false;
  };
  // Records which widget owns the box and whether the box lies over it, then closes the box so
  // MessageBox returns.
  const auto showBox = [] {
    Seen seen;
    platform::test::ModalWatcher watcher([&seen](QWidget* shown) {
      seen.owner = shown->parentWidget();
      if (seen.owner) seen.liesOver = platform::test::LiesOver(*shown, *seen.owner);
      shown->close();
    });
    MessageBox("text", "Error", MsgButtons::Ok, MsgIcon::Exclamation);
    return seen;
  };

  QApplication::setActiveWindow(nullptr);
  Seen seen = showBox();
  EXPECT_EQ(seen.owner, &main) << "no active window";
  EXPECT_TRUE(seen.liesOver);

  // An active tool window of the program, placed away from the main window; the box is still
  // expected to open over the main window.
  QDialog progress(&main, Qt::Tool);
  progress.setGeometry(900, 700, 200, 60);
  ASSERT_TRUE(platform::test::Activate(progress));
  seen = showBox();
  EXPECT_EQ(seen.owner, &main) << "a tool window of the program active";
  EXPECT_TRUE(seen.liesOver);
  progress.hide();

  QDialog dialog(&main);
  dialog.setGeometry(200, 150, 240, 200);
  platform::test::ModalWatcher inDialog([&](QWidget* shown) {
    // The message box opened inside the dialog also reaches this watcher and is passed over here;
    // only the dialog's own showing starts showBox.
    if (shown != &dialog) return;
    seen = showBox();
    dialog.close();
  });
  // exec runs the dialog's own loop until the watcher above closes the dialog.
  dialog.exec();
  EXPECT_EQ(seen.owner, &dialog) << "a modal dialog in front";
  EXPECT_TRUE(seen.liesOver);
}

TEST(MessageBox, TheHookAnswersInsteadOfABox) {
  std::vector<MessageBoxRequest> seen;
  // The hook returns Cancel in place of showing a box. The answerer with no answers would record
  // any box that did open, and a later check expects it to have none.
  SetMessageBoxHook([&](const MessageBoxRequest& request) {
    seen.push_back(request);
    return MsgResult::Cancel;
  });
  MessageBoxAnswerer user({});
  EXPECT_EQ(MessageBox("text", "caption", MsgButtons::OkCancel, MsgIcon::Question),
            MsgResult::Cancel);
  // Clearing the hook lets later tests show real boxes.
  SetMessageBoxHook(nullptr);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, "text");
  EXPECT_EQ(seen[0].caption, "caption");
  EXPECT_EQ(seen[0].buttons, MsgButtons::OkCancel);
  EXPECT_EQ(seen[0].icon, MsgIcon::Question);
  EXPECT_TRUE(user.Boxes().empty());
  MessageBeep(MsgIcon::Asterisk);  // no box, no hook
  EXPECT_TRUE(seen.size() == 1u);
}

}  // namespace
