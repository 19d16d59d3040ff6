#pragma once
// Message boxes and the message beep, as the programs use them: a text, a
// caption, a set of buttons and an icon; the pressed button comes back.

#include <functional>
#include <string>

class QWidget;

namespace platform {

enum class MsgButtons { Ok, OkCancel, YesNo };
enum class MsgIcon { None, Exclamation, Question, Asterisk, Stop };
// The numbers are the system's own button ids.
enum class MsgResult : int { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

struct MessageBoxRequest {
  std::string text;     // UTF-8; "\n" breaks lines
  std::string caption;  // UTF-8
  MsgButtons buttons = MsgButtons::Ok;
  MsgIcon icon = MsgIcon::None;
};

// The window that owns a box or dialog shown now, which opens over it: the
// modal window in front, else the program's main window, else the active
// window; null when there is none.
QWidget* DialogOwner();

// Shows a modal box owned by DialogOwner() and returns the pressed button.
// Closing the box without a button gives Cancel for OkCancel, No for YesNo
// and Ok for Ok.
MsgResult MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                     MsgIcon icon);

// Sounds the system sound that belongs to the icon.
void MessageBeep(MsgIcon type);

// Tests of code without windows replace the box: the hook sees every request
// and answers it. An empty hook restores the real box.
using MessageBoxHook = std::function<MsgResult(const MessageBoxRequest&)>;
void SetMessageBoxHook(MessageBoxHook hook);

}  // namespace platform
