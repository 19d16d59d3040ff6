#pragma once
// Starts of a program at the same moment, as a double click that fires twice
// makes them, for the tests of the single-instance rule.

#include <QProcessEnvironment>
#include <QString>

#include <vector>

struct SimultaneousStarts {
  int running = 0;             // still running when the test looked
  std::vector<int> exitCodes;  // of those that ended by themselves; -1000 for a crash
};

// Starts `program` `count` times at once with `environment` (on the
// offscreen platform), waits until all but one have ended (20 s at most)
// and a moment more, and ends those that still run.
SimultaneousStarts StartAtTheSameMoment(const QString& program, QProcessEnvironment environment,
                                        int count);
