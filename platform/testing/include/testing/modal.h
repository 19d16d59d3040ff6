#pragma once
// Answering modal windows the way a user would, for tests that drive real
// windows: the code under test opens a box and waits in its event loop; the
// watcher gets the box inside that loop and clicks or closes it.

#include <QColor>
#include <QMainWindow>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace platform::test {

// Hands every modal top-level window that shows while the watcher lives to
// `answer`, once the window's own event loop runs. The watcher is meant for
// windows that the tests answer (file dialogs, colour dialogs, boxes).
class ModalWatcher : public QObject {
 public:
  explicit ModalWatcher(std::function<void(QWidget*)> answer);
  ~ModalWatcher() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(QWidget*)> answer_;
};

// What the user does with a message box: press one of its buttons, or close
// its window without pressing one (empty `button`).
struct BoxAnswer {
  std::optional<MsgResult> button;
};
inline BoxAnswer Press(MsgResult button) { return {button}; }
inline BoxAnswer CloseBox() { return {std::nullopt}; }

// Answers the next message boxes in order, one answer each, by clicking the
// button with the mouse (or closing the box), and records what each box
// showed, its caption as the window system shows it (ShownTitle). A box beyond the given answers is recorded and closed, so that a
// test never hangs on an unexpected box; compare Boxes().size().
class MessageBoxAnswerer {
 public:
  explicit MessageBoxAnswerer(std::vector<BoxAnswer> answers);
  MessageBoxAnswerer(std::initializer_list<MsgResult> presses);

  // The boxes shown so far: text, caption, buttons and icon.
  const std::vector<MessageBoxRequest>& Boxes() const { return boxes_; }
  // Answers not used yet.
  size_t Pending() const { return answers_.size() - next_; }

 private:
  void Answer(QWidget* window);

  std::vector<BoxAnswer> answers_;
  size_t next_ = 0;
  std::vector<MessageBoxRequest> boxes_;
  ModalWatcher watcher_;
};

// What one modal window showed: a message box its caption (as the window
// system shows it), text and icon; a file dialog its folder.
struct Shown {
  std::string caption;
  std::string text;  // a box's text, a file dialog's folder
  MsgIcon icon = MsgIcon::None;
  std::string kind = "box";  // "box", "dialog" (a file dialog) or "window"
  friend bool operator==(const Shown&, const Shown&) = default;
};
void PrintTo(const Shown& shown, std::ostream* out);

// Answers the modal windows that show, in order, one step each, and records
// what each showed. A window beyond the steps is recorded and closed.
class ModalScript {
 public:
  using Step = std::function<void(QWidget*)>;
  explicit ModalScript(std::vector<Step> steps);

  // Every modal window shown so far, and the message boxes among them.
  const std::vector<Shown>& Windows() const { return shown_; }
  std::vector<Shown> Boxes() const;
  bool Done() const { return next_ == steps_.size(); }

  // Runs `during` with the box open, then presses the box's button; the step
  // fails the test when the window is not a box with that button.
  static Step Press(MsgResult button, std::function<void()> during = {});
  // Puts `path` into a file dialog's name field (pasted, so that no
  // completion list takes the Return) and presses Return.
  static Step ChooseFile(const QString& path);
  // Escape: a dialog closes without a choice.
  static Step CancelDialog();
  // Picks `color` in a colour dialog and presses its OK button.
  static Step ChooseColor(QColor color);

 private:
  void Answer(QWidget* window);

  std::vector<Step> steps_;
  size_t next_ = 0;
  std::vector<Shown> shown_;
  ModalWatcher watcher_;
};

// The texts of a message box's buttons as the user reads them, sorted; empty
// for a window that is no message box.
QStringList ButtonTexts(const QWidget* box);

// Opens `menu` on the window's menu bar with the mouse and clicks `item`.
void ClickMenuItem(QMainWindow& window, QMenu& menu, QAction& item);

}  // namespace platform::test
