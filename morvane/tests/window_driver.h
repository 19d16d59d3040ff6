#pragma once
// Driving the deformer's window as a user would: menu items clicked through
// the menu bar, file dialogs and message boxes answered in a scripted order.

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QtTest/QTest>

#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/dialogs_qt.h"
#include "testing/modal.h"

namespace window_driver {

// Waits, running the event loop, until `done` holds; false after `ms`.
inline bool WaitFor(const std::function<bool()>& done, int ms = 3000) {
  return QTest::qWaitFor(done, ms);
}

// Opens the item's menu from the menu bar and clicks the item.
inline void ClickMenuItem(QMainWindow& window, QMenu& menu, QAction& item) {
  QMenuBar* bar = window.menuBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu.menuAction()).center());
  WaitFor([&menu] { return menu.isVisible(); }, 1000);
  QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(&item).center());
}

// What one modal window showed.
struct Shown {
  std::string kind;     // "box" or "dialog"
  std::string caption;  // a box's caption
  std::string text;     // a box's text, a dialog's folder
  platform::MsgIcon icon = platform::MsgIcon::None;
};

// Answers the modal windows that show, in order, one step each, and records
// what each showed. A window beyond the steps is closed.
class ModalScript {
 public:
  using Step = std::function<void(QWidget*)>;
  explicit ModalScript(std::vector<Step> steps)
      : steps_(std::move(steps)), watcher_([this](QWidget* window) { Answer(window); }) {}

  const std::vector<Shown>& Windows() const { return shown_; }
  bool Done() const { return next_ == steps_.size(); }

  // Steps: type a file name into a file dialog and press Enter; cancel the
  // dialog; press a box's button; run `during` with the box open, then press.
  static Step ChooseFile(const QString& name) {
    return [name](QWidget* window) {
      auto* edit = window->findChild<QLineEdit*>("fileNameEdit");
      QTest::keyClicks(edit, name);
      QTest::keyClick(edit, Qt::Key_Return);
    };
  }
  static Step CancelDialog() {
    return [](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); };
  }
  static Step Press(platform::MsgResult button, std::function<void()> during = {}) {
    return [button, during](QWidget* window) {
      if (during) during();
      auto* box = qobject_cast<QMessageBox*>(window);
      if (QAbstractButton* pressed = box ? box->button(platform::ToQButton(button)) : nullptr)
        QTest::mouseClick(pressed, Qt::LeftButton);
      else
        window->close();
    };
  }

 private:
  void Answer(QWidget* window) {
    Shown shown;
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
      shown = {"box", box->windowTitle().toStdString(), box->text().toStdString(), IconOf(*box)};
    } else if (auto* dialog = qobject_cast<QFileDialog*>(window)) {
      shown = {"dialog", "", dialog->directory().absolutePath().toStdString()};
    }
    shown_.push_back(shown);
    if (next_ < steps_.size())
      steps_[next_++](window);
    else
      window->close();
  }
  static platform::MsgIcon IconOf(const QMessageBox& box) {
    for (platform::MsgIcon icon : {platform::MsgIcon::Exclamation, platform::MsgIcon::Question})
      if (box.icon() == platform::ToQIcon(icon)) return icon;
    return platform::MsgIcon::None;
  }

  std::vector<Step> steps_;
  size_t next_ = 0;
  std::vector<Shown> shown_;
  platform::test::ModalWatcher watcher_;
};

}  // namespace window_driver
