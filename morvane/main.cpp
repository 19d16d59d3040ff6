// The deformer's start-up: one instance at a time, the application object,
// the main window and the object list, the message loop.

#include <exception>
#include <memory>

#include "platform/application.h"
#include "platform/singleinstance.h"
#include "window/mainform.h"
#include "window/objectlist.h"

namespace morvane {

// -1 when another instance runs (its window comes to the front), else 0.
int WinMain(int argc, char** argv) {
  platform::SingleInstance instance("MorvaneMutex");
  if (instance.AnotherIsRunning()) {
    instance.ActivateRunning();
    return -1;
  }
  platform::Application application(argc, argv);
  QApplication::setApplicationName("Morvane");
  QApplication::setApplicationDisplayName("Morvane");
  instance.Create();  // without it the program runs on, unmarked
  std::unique_ptr<TMainForm> mainForm;
  try {
    mainForm = std::make_unique<TMainForm>();
    MainForm = mainForm.get();
    ObjectForm = new TObjectForm(mainForm.get());
    instance.SetMainWindow(mainForm.get());
    mainForm->show();
    QApplication::exec();
  } catch (const std::exception& error) {
    // What escaped the forms' creation or the loop ends the program: the
    // mesh goes first, then the message.
    if (mainForm) shared::ReleaseMesh(mainForm->Doc().model, 0);
    platform::Application::ShowException(error);
  }
  instance.Release();
  return 0;
}

}  // namespace morvane

int main(int argc, char** argv) { return morvane::WinMain(argc, argv); }
