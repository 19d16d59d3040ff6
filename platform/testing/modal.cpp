/*
 * Answers modal windows from inside their own event loops, the way a user would. ModalWatcher
 * filters every Show event of the application and, for a modal top-level window, queues the answer
 * with a zero-delay timer, so the callback runs once the window's loop is spinning.
 * MessageBoxAnswerer and ModalScript each own a watcher whose callback first records what the
 * window showed, then uses the next answer or step in order, and closes any window beyond them.
 * Each holds its watcher, a QObject, by value, so neither class can be copied or moved, which
 * keeps the `this` captured by the callback valid.
 */
#include "testing/modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <ostream>

#include "platform/dialogs_qt.h"
#include "testing/desktop.h"

namespace platform::test {

ModalWatcher::ModalWatcher(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
  // A filter on the application sees the events of every object, so it also catches windows that
  // the code under test creates later.
  qApp->installEventFilter(this);
}

ModalWatcher::~ModalWatcher() { qApp->removeEventFilter(this); }

bool ModalWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* window = static_cast<QWidget*>(watched);
    if (window->isWindow() && window->isModal()) {
      // Answer once the window's event loop runs, as a user would.
      QPointer<QWidget> guarded(window);
      // The zero delay lets the Show event finish, so for exec() the answer runs inside the
      // window's loop. The QPointer and the visibility check skip a window destroyed or hidden
      // before the timer fired. The timer's context is the watcher, so nothing fires after it is
      // gone.
      QTimer::singleShot(0, this, [this, guarded] {
        if (guarded && guarded->isVisible()) answer_(guarded);
      });
    }
  }
  // The event is never consumed, so the window shows as usual.
  return false;
}

namespace {

// Yes takes precedence over Cancel, and anything else counts as Ok. For example, Yes|No|Cancel
// reads as YesNo.
MsgButtons ButtonsOf(const QMessageBox& box) {
  const QMessageBox::StandardButtons buttons = box.standardButtons();
  if (buttons & QMessageBox::Yes) return MsgButtons::YesNo;
  if (buttons & QMessageBox::Cancel) return MsgButtons::OkCancel;
  return MsgButtons::Ok;
}

// Compares the box's icon with the Qt icon of each value; a box with no icon, or with any other
// icon, gives None.
MsgIcon IconOf(const QMessageBox& box) {
  for (MsgIcon icon : {MsgIcon::Exclamation, MsgIcon::Question, MsgIcon::Asterisk, MsgIcon::Stop})
    if (box.icon() == ToQIcon(icon)) return icon;
  return MsgIcon::None;
}

}  // namespace

MessageBoxAnswerer::MessageBoxAnswerer(std::vector<BoxAnswer> answers)
    : answers_(std::move(answers)), watcher_([this](QWidget* window) { Answer(window); }) {}

MessageBoxAnswerer::MessageBoxAnswerer(std::initializer_list<MsgResult> presses)
    : MessageBoxAnswerer([&] {
        std::vector<BoxAnswer> answers;
        for (MsgResult press : presses) answers.push_back(Press(press));
        return answers;
      }()) {}

void MessageBoxAnswerer::Answer(QWidget* window) {
  // File and colour dialogs are neither recorded nor answered here, and they use up no answer.
  auto* box = qobject_cast<QMessageBox*>(window);
  if (!box) return;
  boxes_.push_back({box->text().toStdString(), ShownTitle(*box), ButtonsOf(*box),
                    IconOf(*box)});
  // Past the last answer the box is closed rather than left open, so the test's loop cannot block
  // on it.
  const BoxAnswer answer = next_ < answers_.size() ? answers_[next_++] : CloseBox();
  // button() gives null when the box lacks the requested standard button.
  QAbstractButton* button = answer.button ? box->button(ToQButton(*answer.button)) : nullptr;
  if (button)
    QTest::mouseClick(button, Qt::LeftButton);
  else
    box->close();  // a requested button the box lacks also just closes it
}

void PrintTo(const Shown& shown, std::ostream* out) {
  *out << shown.kind << " \"" << shown.caption << "\": " << shown.text << " (icon "
       << static_cast<int>(shown.icon) << ")";
}

ModalScript::ModalScript(std::vector<Step> steps)
    : steps_(std::move(steps)), watcher_([this](QWidget* window) { Answer(window); }) {}

std::vector<Shown> ModalScript::Boxes() const {
  // Keeps only the message boxes, in the order they showed.
  std::vector<Shown> boxes;
  for (const Shown& shown : shown_)
    if (shown.kind == "box") boxes.push_back(shown);
  return boxes;
}

ModalScript::Step ModalScript::Press(MsgResult button, std::function<void()> during) {
  return [button, during](QWidget* window) {
    // `during` runs first, while the box is still open and its loop is waiting.
    if (during) during();
    auto* box = qobject_cast<QMessageBox*>(window);
    QAbstractButton* pressed = box ? box->button(ToQButton(button)) : nullptr;
    if (!pressed) {
      ADD_FAILURE() << "a step meant to press a box's button met another window";
      window->close();
      return;
    }
    QTest::mouseClick(pressed, Qt::LeftButton);
  };
}

ModalScript::Step ModalScript::ChooseFile(const QString& path) {
  return [path](QWidget* window) {
    // The name field is found by its object name; any window without it fails the step.
    auto* edit = window->findChild<QLineEdit*>("fileNameEdit");
    if (!edit) {
      ADD_FAILURE() << "a step meant to choose a file met a window without a file name";
      window->close();
      return;
    }
    // The whole path goes in at once rather than key by key, and then Return accepts the dialog.
    edit->setText(path);
    QTest::keyClick(edit, Qt::Key_Return);
  };
}

ModalScript::Step ModalScript::CancelDialog() {
  return [](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); };
}

ModalScript::Step ModalScript::ChooseColor(QColor color) {
  return [color](QWidget* window) {
    auto* dialog = qobject_cast<QColorDialog*>(window);
    if (!dialog) {
      ADD_FAILURE() << "a step meant to choose a colour met another window";
      window->close();
      return;
    }
    // Setting the current colour picks it; the click on the dialog's own OK button then accepts
    // it.
    dialog->setCurrentColor(color);
    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
  };
}

void ModalScript::Answer(QWidget* window) {
  // The record for a modal window that is neither a message box nor a file dialog: no caption and
  // no text.
  Shown shown{"", "", MsgIcon::None, "window"};
  if (auto* box = qobject_cast<QMessageBox*>(window)) {
    shown = {ShownTitle(*box), box->text().toStdString(), IconOf(*box), "box"};
  } else if (auto* dialog = qobject_cast<QFileDialog*>(window)) {
    // A file dialog records the absolute path of the folder it shows, in `text`.
    shown = {"", dialog->directory().absolutePath().toStdString(), MsgIcon::None, "dialog"};
  }
  // Recording before the step runs keeps Windows() in the order the windows showed.
  shown_.push_back(shown);
  if (next_ < steps_.size())
    steps_[next_++](window);
  else
    window->close();
}

QStringList ButtonTexts(const QWidget* box) {
  QStringList texts;
  if (const auto* messageBox = qobject_cast<const QMessageBox*>(box))
    for (const QAbstractButton* button : messageBox->buttons()) texts << button->text();
  // Sorting makes the result independent of the order in which the style lays out the buttons.
  texts.sort();
  return texts;
}

void ClickMenuItem(QMainWindow& window, QMenu& menu, QAction& item) {
  QMenuBar* bar = window.menuBar();
  // Clicks the centre of the menu's title on the bar, in the bar's coordinates.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu.menuAction()).center());
  // The popup opens asynchronously. If it has not appeared after 2 s, ASSERT_TRUE fails and
  // returns from this function, so no item is clicked.
  ASSERT_TRUE(QTest::qWaitFor([&menu] { return menu.isVisible(); }, 2000));
  QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(&item).center());
}

}  // namespace platform::test
