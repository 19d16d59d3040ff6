/*
 * Converts the platform's message-box results and icons into Qt's standard buttons and icons, both
 * as constexpr switches.
 */
#pragma once
// How the message box's buttons and icons appear as Qt's.

#include <QMessageBox>

#include "platform/dialogs.h"

namespace platform {

constexpr QMessageBox::StandardButton ToQButton(MsgResult result) {
  switch (result) {
    case MsgResult::Cancel: return QMessageBox::Cancel;
    case MsgResult::Yes: return QMessageBox::Yes;
    case MsgResult::No: return QMessageBox::No;
    case MsgResult::Ok: break;
  }
  // Ok, and any value not listed above, ends here as QMessageBox::Ok.
  return QMessageBox::Ok;
}

constexpr QMessageBox::Icon ToQIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Asterisk: return QMessageBox::Information;
    case MsgIcon::Stop: return QMessageBox::Critical;
    case MsgIcon::None: break;
  }
  // None, and any value not listed above, gets no icon.
  return QMessageBox::NoIcon;
}

}  // namespace platform
