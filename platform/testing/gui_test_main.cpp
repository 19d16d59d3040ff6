#include <QApplication>
#include <gtest/gtest.h>

// GUI tests run inside one QApplication on whatever platform QT_QPA_PLATFORM
// names (the test registration sets offscreen).
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
