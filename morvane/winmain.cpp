// The deformer's start-up: one instance at a time, the application object,
// the main window and the object list, the message loop.

#include <exception>

#include "application.h"
#include "main.h"
#include "obj.h"
#include "platform/singleinstance.h"

namespace morvane {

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
    QApplication::setApplicationName("Morvane");
    QApplication::setApplicationDisplayName("Morvane");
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
