// The outline extruder's start-up: one instance at a time, the application
// object, the main window with its progress box, the message loop.

#include <QApplication>

#include <exception>
#include <memory>

#include "main.h"
#include "platform/dialogs.h"
#include "platform/singleinstance.h"

namespace stelvik {

namespace {

constexpr const char* kTitle = "Stelvik";

// How the application object shows an exception: the message under the
// program's title.
void ShowException(const char* message) {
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

// 0, also when another instance runs (its window comes to the front).
int WinMain(int argc, char** argv) {
  platform::SingleInstance instance("StelvikMutex");
  if (instance.AnotherIsRunning()) {
    instance.ActivateRunning();
    return 0;
  }
  TApplication application(argc, argv);
  instance.Create();  // without it the program runs on, unmarked
  QApplication::setApplicationName(kTitle);
  QApplication::setApplicationDisplayName(kTitle);
  std::unique_ptr<TMainForm> mainForm;
  // An exception that escapes the loop is shown; then the mutex goes, and
  // the outline lists are emptied once the worker, which reads them, has ended.
  const auto escaped = [&](const char* message) {
    ShowException(message);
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
    QApplication::exec();
  } catch (const std::exception& error) {
    escaped(error.what());
  } catch (...) {
    escaped("Unknown exception.");
  }
  instance.Release();
  return 0;
}

}  // namespace stelvik

int main(int argc, char** argv) { return stelvik::WinMain(argc, argv); }
