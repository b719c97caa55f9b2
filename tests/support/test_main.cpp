// The main of every test program: tests run headless and with a settings
// directory of their own, whoever starts them (ctest, a debugger, by hand).
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("XDG_RUNTIME_DIR", CORVIL_TEST_XDG, 1);
  setenv("CORVIL_HOME", CORVIL_TEST_HOME, 1);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
