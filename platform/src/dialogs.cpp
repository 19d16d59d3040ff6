#include "platform/dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

#include "platform/cursor.h"
#include "platform/dialogs_qt.h"

namespace platform {

namespace {

MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}

struct ButtonSet {
  MsgResult first;
  MsgResult second;  // == first for a box with one button
};

ButtonSet ButtonsOf(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::OkCancel: return {MsgResult::Ok, MsgResult::Cancel};
    case MsgButtons::YesNo: return {MsgResult::Yes, MsgResult::No};
    case MsgButtons::Ok: break;
  }
  return {MsgResult::Ok, MsgResult::Ok};
}

}  // namespace

MsgResult MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                     MsgIcon icon) {
  if (Hook()) return Hook()(MessageBoxRequest{text, caption, buttons, icon});

  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(QString::fromStdString(caption));
  box.setTextFormat(Qt::PlainText);  // texts may hold file names: never markup
  box.setText(QString::fromStdString(text));
  box.setIcon(ToQIcon(icon));

  // The first button is the default one; the last one answers Escape and the
  // window's close box.
  const ButtonSet set = ButtonsOf(buttons);
  QPushButton* first = box.addButton(ToQButton(set.first));
  QPushButton* last = set.second == set.first ? first : box.addButton(ToQButton(set.second));
  box.setDefaultButton(first);
  box.setEscapeButton(last);

  ScreenCursorHidden ordinaryPointer;
  box.exec();
  return box.clickedButton() == first ? set.first : set.second;
}

void MessageBeep(MsgIcon) { QApplication::beep(); }

void SetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

}  // namespace platform
