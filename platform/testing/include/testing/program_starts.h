#pragma once
// Starts of a program for the tests of its start and its end: starts at the
// same moment, as a double click that fires twice makes them, for the tests of
// the single-instance rule; a program ended by a signal, as a logout ends it.

#include <QString>

#include <signal.h>

#include <array>
#include <vector>

class QProcess;

struct SimultaneousStarts {
  int running = 0;             // still running when the test looked
  std::vector<int> exitCodes;  // of those that ended by themselves; -1000 for a crash
};

// Starts `program` `count` times at once, with this process's environment,
// on the offscreen platform and with a runtime folder (the instance marks)
// of their own; waits until all but one have ended (20 s at most) and a
// moment more, and ends those that still run.
SimultaneousStarts StartAtTheSameMoment(const QString& program, int count);

// The signals that ask a program to end: SIGTERM (a logout), SIGHUP (the
// session gone), SIGINT (Ctrl+C).
inline constexpr std::array<int, 3> kEndSignals = {SIGTERM, SIGHUP, SIGINT};

// What ExitCodeAfterSignal gives for a program that crashed, that the signal
// killed or that was not running when the signal was due; and for one that had
// not shown its window or not ended after 10 s (then it is killed).
constexpr int kCrashed = -1000;
constexpr int kNotEnded = -2000;

// The program starts with SIGTERM, SIGHUP and SIGINT at their default action,
// as a desktop session starts it, whatever this process has (a test run as a
// background job has SIGINT ignored, which the program would keep).
void StartWithDefaultEndSignals(QProcess& process);

// Sends `signal` to the running `process` and returns its exit code once it
// has ended, the event loop running meanwhile.
int ExitCodeAfterSignal(QProcess& process, int signal);

// Starts `program` once for each of kEndSignals, as StartAtTheSameMoment
// starts it but with the end signals at their default action; once its main
// window exists (it listens for later starts at `<mutexName>.socket` in its
// runtime folder), sends it that signal. The exit codes in that order, each
// as ExitCodeAfterSignal gives it.
std::vector<int> ExitCodesOnEndSignals(const QString& program, const QString& mutexName);
