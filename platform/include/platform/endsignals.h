#pragma once
// The signals that ask a program to end: SIGTERM (a desktop session's
// logout, kill), SIGHUP (the session or the terminal gone) and SIGINT
// (Ctrl+C). Left at their default action they end the process on the spot,
// and what a program removes when its main window closes (the deformer's
// working files) stays behind. While an EndSignals lives they are caught
// instead, and the application object's loop ends the program as a close of
// the main window ends it (Application::Run).
//
// The handler does one thing: it adds one to an eventfd counter with
// write(2), which is async-signal-safe. Nothing of Qt and no allocation runs
// inside a signal; the GUI thread reads the descriptor through a socket
// notifier. A second signal while the first is handled only adds to the
// counter.
//
// A signal that the process was started with ignored (nohup, a background
// job of a shell) stays ignored.
//
//   platform::EndSignals endSignals;   // first: from here on a signal waits
//   ... the single instance, the application object, the main window ...
//   application.Run(mainWindow);       // takes it, or one still to come

#include <signal.h>

#include <array>

namespace platform {

class EndSignals {
 public:
  // Installs the handler with sigaction and SA_RESTART (a read or write the
  // signal interrupts goes on). A signal from now on waits in the descriptor
  // until the loop takes it, also one that comes before the application
  // object or the main window exists. When the descriptor cannot be made,
  // the signals keep their actions.
  EndSignals();
  // Puts back the actions the signals had before.
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // The descriptor that becomes readable once a signal has come: an eventfd,
  // non-blocking and close-on-exec, made by the first EndSignals and kept for
  // the rest of the process; -1 before.
  static int Descriptor();
  // Takes the signals that have come: true when there were any.
  static bool Take();

 private:
  static constexpr std::array<int, 3> kSignals = {SIGTERM, SIGHUP, SIGINT};
  std::array<struct sigaction, kSignals.size()> previous_{};
  std::array<bool, kSignals.size()> installed_{};
};

}  // namespace platform
