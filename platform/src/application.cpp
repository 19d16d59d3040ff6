#include "platform/application.h"

#include <QSocketNotifier>
#include <QWidget>

#include "platform/dialogs.h"
#include "platform/endsignals.h"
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

int Application::Run(QWidget& mainWindow) {
  if (!endNotifier_ && EndSignals::Descriptor() >= 0) {
    // Kept for the application's life: a signal while a box shows after the
    // loop (an exception's) ends that box too.
    endNotifier_ = new QSocketNotifier(EndSignals::Descriptor(), QSocketNotifier::Read, this);
    connect(endNotifier_, &QSocketNotifier::activated, this, &Application::EndSignalArrived);
  }
  endRequested_ = false;
  const int result = exec();
  // Ended by a signal with the window still open: it closes now, from the
  // bottom of the stack, with no handler of the program half done.
  if (endRequested_ && mainWindow.isVisible()) mainWindow.close();
  return result;
}

void Application::EndSignalArrived() {
  if (!EndSignals::Take()) return;
  endRequested_ = true;
  while (QWidget* popup = activePopupWidget())
    if (!popup->close()) break;  // one that stays goes with its window
  // Ends every loop of the GUI thread, the nested ones of boxes and dialogs
  // too, which then return their escape answer (0, no button clicked); a
  // loop started before the main loop has returned returns at once.
  exit(0);
}

}  // namespace platform
