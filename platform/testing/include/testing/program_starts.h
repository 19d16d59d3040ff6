#pragma once
// Starts of a program at the same moment, as a double click that fires twice
// makes them, for the tests of the single-instance rule.

#include <QString>

#include <vector>

struct SimultaneousStarts {
  int running = 0;             // still running when the test looked
  std::vector<int> exitCodes;  // of those that ended by themselves; -1000 for a crash
};

// Starts `program` `count` times at once, with this process's environment,
// on the offscreen platform and with a runtime folder (the instance marks)
// of their own; waits until all but one have ended (20 s at most) and a
// moment more, and ends those that still run.
SimultaneousStarts StartAtTheSameMoment(const QString& program, int count);
