// The deformer's start-up: one instance at a time, the application object,
// the main window and the object list, the message loop, which a logout's
// signal ends as File > Exit does (the working files go with the window).

#include <exception>
#include <memory>

#include "platform/application.h"
#include "platform/endsignals.h"
#include "platform/singleinstance.h"
#include "shared/tempfiles.h"
#include "window/mainform.h"
#include "window/objectlist.h"

namespace morvane {

// -1 when another instance runs (its window comes to the front), else 0.
int WinMain(int argc, char** argv) {
  platform::EndSignals endSignals;
  // Taking the mutex is the test: of two starts at once, one runs.
  platform::SingleInstance instance("MorvaneMutex");
  if (!instance.Claim()) return -1;  // the running one came to the front
  // What copies cut short by a kill left in the temp folder goes; no copy of
  // this program runs now.
  shared::RemoveStaleCopies();
  platform::Application application(argc, argv);
  QApplication::setApplicationName("Morvane");
  std::unique_ptr<TMainForm> mainForm;
  try {
    mainForm = std::make_unique<TMainForm>();
    MainForm = mainForm.get();
    ObjectForm = new TObjectForm(mainForm.get());
    instance.SetMainWindow(mainForm.get());
    mainForm->show();
    application.Run(*mainForm);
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
