// The deformer's start-up: one instance at a time, the application object,
// the main window and the object list, the message loop.

#include <QApplication>

#include <exception>

#include "main.h"
#include "obj.h"
#include "platform/dialogs.h"
#include "platform/singleinstance.h"

namespace morvane {

namespace {

constexpr const char* kTitle = "Morvane";

// An exception that reaches the start-up code or the event loop: the mesh
// and the HOLD arrays go first, then the message is shown as the
// application's error box.
void ShowException(const char* message) {
  if (MainForm) shared::ReleaseMesh(MainForm->Doc().model, 0);
  platform::MessageBox(message, kTitle, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}

// The application object. No exception may cross Qt's event loop: one that
// a handler lets out is shown here, and the loop goes on.
class TApplication : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
      ShowException(error.what());
    } catch (...) {
      ShowException("Unknown exception.");
    }
    return false;
  }
};

}  // namespace

// -1 when another instance runs (its window comes to the front), else 0.
int WinMain(int argc, char** argv) {
  platform::SingleInstance instance("MorvaneMutex");
  if (instance.AnotherIsRunning()) {
    instance.ActivateRunning();
    return -1;
  }
  TApplication application(argc, argv);
  instance.Create();  // without it the program runs on, unmarked
  try {
    QApplication::setApplicationName(kTitle);
    QApplication::setApplicationDisplayName(kTitle);
    TMainForm mainForm;
    MainForm = &mainForm;
    ObjectForm = new TObjectForm(&mainForm);
    instance.SetMainWindow(&mainForm);
    mainForm.show();
    QApplication::exec();
  } catch (const std::exception& error) {
    ShowException(error.what());
  } catch (...) {
    ShowException("Unknown exception.");
  }
  instance.Release();
  return 0;
}

}  // namespace morvane

int main(int argc, char** argv) { return morvane::WinMain(argc, argv); }
