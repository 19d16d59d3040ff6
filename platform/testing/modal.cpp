#include "testing/modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>

#include "platform/dialogs_qt.h"

namespace platform::test {

ModalWatcher::ModalWatcher(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
  qApp->installEventFilter(this);
}

ModalWatcher::~ModalWatcher() { qApp->removeEventFilter(this); }

bool ModalWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* window = static_cast<QWidget*>(watched);
    if (window->isWindow() && window->isModal()) {
      // Answer once the window's event loop runs, as a user would.
      QPointer<QWidget> guarded(window);
      QTimer::singleShot(0, this, [this, guarded] {
        if (guarded && guarded->isVisible()) answer_(guarded);
      });
    }
  }
  return false;
}

namespace {

MsgButtons ButtonsOf(const QMessageBox& box) {
  const QMessageBox::StandardButtons buttons = box.standardButtons();
  if (buttons & QMessageBox::Yes) return MsgButtons::YesNo;
  if (buttons & QMessageBox::Cancel) return MsgButtons::OkCancel;
  return MsgButtons::Ok;
}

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
  auto* box = qobject_cast<QMessageBox*>(window);
  if (!box) return;
  boxes_.push_back({box->text().toStdString(), box->windowTitle().toStdString(), ButtonsOf(*box),
                    IconOf(*box)});
  const BoxAnswer answer = next_ < answers_.size() ? answers_[next_++] : CloseBox();
  QAbstractButton* button = answer.button ? box->button(ToQButton(*answer.button)) : nullptr;
  if (button)
    QTest::mouseClick(button, Qt::LeftButton);
  else
    box->close();  // a requested button the box lacks also just closes it
}

}  // namespace platform::test
