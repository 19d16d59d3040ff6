// The outline extruder as a program: one instance at a time. Apart from the
// window tests, which the thread sanitizer runs: it cannot follow a program
// start into Qt's own threads.

#include <gtest/gtest.h>

#include <vector>

#include "testing/program_starts.h"

namespace {

// Started four times at the same moment: the start that takes the mutex
// runs, the others end with 0.
TEST(Program, OfStartsAtTheSameMomentOneRuns) {
  const SimultaneousStarts starts = StartAtTheSameMoment(STELVIK_PROGRAM, 4);
  EXPECT_EQ(starts.running, 1);
  EXPECT_EQ(starts.exitCodes, std::vector<int>(3, 0));
}

// A logout's SIGTERM, a lost session's SIGHUP and Ctrl+C's SIGINT end the
// program as File > Exit ends it, with 0. (A build the signal finds running
// is cancelled and waited for: divide_test.cpp.)
TEST(Program, AnEndSignalEndsTheProgramWithZero) {
  EXPECT_EQ(ExitCodesOnEndSignals(STELVIK_PROGRAM, "StelvikMutex"), std::vector<int>(3, 0));
}

}  // namespace
