#include "platform/application.h"

#include <gtest/gtest.h>

// GUI tests run inside the programs' application object on whatever platform QT_QPA_PLATFORM
// names; offscreen when it names none (the test registration sets offscreen,
// and listing the tests runs without it).
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  platform::Application app(argc, argv);
  return RUN_ALL_TESTS();
}
