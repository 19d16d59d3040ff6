#include "platform/dialogs.h"

#include <QApplication>
#include <QMainWindow>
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

bool Owns(const QWidget* owner, const QWidget* window) {
  for (; window; window = window->parentWidget())
    if (window == owner) return true;
  return false;
}

// The program's main window: the visible main window that owns the active
// window, or else the first visible one.
QWidget* MainWindow() {
  const QWidget* active = QApplication::activeWindow();
  QWidget* first = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!qobject_cast<QMainWindow*>(window) || !window->isVisible()) continue;
    if (Owns(window, active)) return window;
    if (!first) first = window;
  }
  return first;
}

}  // namespace

QWidget* DialogOwner() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* main = MainWindow()) return main;
  return QApplication::activeWindow();
}

MsgResult MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                     MsgIcon icon) {
  if (Hook()) return Hook()(MessageBoxRequest{text, caption, buttons, icon});

  QMessageBox box(DialogOwner());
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
