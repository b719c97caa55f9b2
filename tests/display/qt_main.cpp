// The display tests draw with Qt fonts: they need a GUI application, run
// headless on the offscreen platform.
#include <QGuiApplication>

#include <gtest/gtest.h>

#include "tests/support/test_environment.h"

int main(int argc, char** argv) {
  corvil::test::SetTestEnvironment();
  testing::InitGoogleTest(&argc, argv);
  QGuiApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
