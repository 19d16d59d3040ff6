#pragma once
// One running instance per program and user: a named mutex, and the way a
// second start brings the running instance's main window to the front.
//
// The mutex of a name is a lock file, <folder>/<name>.lock, held with an
// exclusive flock(2) by the process that created it, for as long as the
// NamedMutex lives (the system releases it when the process ends, however it
// ends). <folder> is $XDG_RUNTIME_DIR, or when that is unset or empty the
// folder /tmp/modeler-tools-<uid>, made for the user alone (mode 0700) and
// refused when it is anybody else's or open to others.
//
// The instance that holds the mutex listens on a local socket beside it,
// <folder>/<name>.socket; a later start connects to it (the connection is
// the whole request), and the running instance then shows, raises and
// activates the main window it registered.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

class QLocalServer;

namespace platform {

// The folder of the lock files and sockets (see above), made when missing;
// empty when it cannot be made or is not safe to use.
std::string InstanceFolder();

class NamedMutex {
 public:
  NamedMutex() = default;
  ~NamedMutex();
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

  // Opening a named mutex: true when one of the name exists, that is when a
  // process (this one included) holds it. Names are letters, digits, '_',
  // '-' and '.', not starting with '.'; other names never exist.
  static bool Exists(const std::string& name);

  // Creates the mutex of the name and holds it, in one step. False when it
  // exists already (then `existed` is set, when passed), the name is not
  // valid or the folder cannot be used.
  bool Create(const std::string& name, bool* existed = nullptr);
  void Release();
  bool IsHeld() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The start-up rule of the programs around a NamedMutex:
//
//   platform::SingleInstance instance("MorvaneMutex");
//   if (!instance.Claim()) return -1;  // another runs, and came to the front:
//                                      // the program's own exit code
//   ... create the application and the main window;
//   instance.SetMainWindow(&window);   // later starts bring it to the front
//   ... run ...                        // held until Release or destruction
//
// Taking the mutex is the test for a running instance, so of two starts at
// the same moment exactly one runs. Claim, AnotherIsRunning and
// ActivateRunning need no QApplication; Create and SetMainWindow, which
// listen for later starts, need one.
class SingleInstance : public QObject {
  Q_OBJECT

 public:
  explicit SingleInstance(std::string mutexName, QObject* parent = nullptr);
  ~SingleInstance() override;

  bool AnotherIsRunning() const { return NamedMutex::Exists(name_); }

  // Takes and holds the mutex. When another process holds it, asks that one
  // to bring its main window to the front and returns false: this start
  // ends. True also when the mutex cannot be made at all; the program then
  // runs on without the single-instance mark.
  bool Claim();

  // Asks the running instance to bring its main window to the front; one
  // that holds the mutex but does not listen yet (it is still starting) is
  // given a few seconds. False when none answers (then nothing happens, as
  // when no window is found).
  bool ActivateRunning() const;

  // Creates and holds the mutex and starts listening for later starts.
  // False when the mutex could not be created; the program may run on
  // without the single-instance mark.
  bool Create();
  void Release();

  // The window that a later start brings to the front; while the mutex is
  // held, later starts are answered from now on.
  void SetMainWindow(QWidget* window);

 signals:
  // A later start asked for the front (after the main window was raised).
  void Activated();

 private:
  void Listen();
  void Poked();

  std::string name_;
  NamedMutex mutex_;
  QLocalServer* server_ = nullptr;
  QPointer<QWidget> mainWindow_;
};

}  // namespace platform
