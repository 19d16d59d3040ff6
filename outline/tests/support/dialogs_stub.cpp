// Stand-in for the platform's message boxes while tests run without a
// window: every request goes to the hook; without one the box counts as
// answered with its default button.
#include "platform/dialogs.h"

namespace platform {
namespace {
MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}
}  // namespace

MsgResult MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                     MsgIcon icon) {
  if (Hook()) return Hook()({text, caption, buttons, icon});
  return buttons == MsgButtons::Ok ? MsgResult::Ok
         : buttons == MsgButtons::OkCancel ? MsgResult::Cancel
                                           : MsgResult::No;
}

void MessageBeep(MsgIcon) {}

void SetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

}  // namespace platform
