// The outline extruder's start-up: one instance at a time, the application
// object, the main window with its progress box, the message loop, which a
// logout's signal ends as File > Exit does (a running build cancelled and
// waited for).

#include <QApplication>

#include <exception>
#include <memory>

#include "platform/application.h"
#include "platform/endsignals.h"
#include "platform/singleinstance.h"
#include "window/mainform.h"

namespace stelvik {

constexpr const char* kTitle = "Stelvik";

// 0, also when another instance runs (its window comes to the front).
int WinMain(int argc, char** argv) {
  platform::EndSignals endSignals;
  // Taking the mutex is the test: of two starts at once, one runs.
  platform::SingleInstance instance("StelvikMutex");
  if (!instance.Claim()) return 0;  // the running one came to the front
  platform::Application application(argc, argv);
  QApplication::setApplicationName(kTitle);
  std::unique_ptr<TMainForm> mainForm;
  // An exception that escapes the loop is shown; then the mutex goes, and
  // the outline lists are emptied once the worker, which reads them, has ended.
  const auto escaped = [&](const std::exception& error) {
    platform::Application::ShowException(error);
    instance.Release();
    if (mainForm) {
      mainForm->StopBuild();
      ClearAllLists(mainForm->Doc().outline);
    }
  };
  try {
    mainForm = std::make_unique<TMainForm>();  // with its progress box, hidden
    instance.SetMainWindow(mainForm.get());
    mainForm->show();
    application.Run(*mainForm);
  } catch (const std::exception& error) {
    escaped(error);
  }
  instance.Release();
  return 0;
}

}  // namespace stelvik

int main(int argc, char** argv) { return stelvik::WinMain(argc, argv); }
