#pragma once
// Answering modal windows the way a user would, for tests that drive real
// windows: the code under test opens a box and waits in its event loop; the
// watcher gets the box inside that loop and clicks or closes it.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <optional>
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
// showed. A box beyond the given answers is recorded and closed, so that a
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

}  // namespace platform::test
