#include "platform/application.h"

#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/language.h"
#include "platform/style.h"
#include "platform/translations.h"

namespace platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  setStyle(new WindowStyle);  // the application takes it
  setFont(UiFont());
  SelectQtTranslations(GetSystemDefaultLangID());
}

void Application::ShowException(const std::exception& exception) {
  MessageBox(exception.what(), QApplication::applicationName().toStdString(), MsgButtons::Ok,
             MsgIcon::Stop);
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& exception) {
    ShowException(exception);
  }
  return false;
}

}  // namespace platform
