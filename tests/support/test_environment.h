// Every test program runs headless and with a settings directory of its
// own, whoever starts it (ctest, a debugger, by hand). A test program with a
// main of its own calls this first.
#pragma once

#include <cstdlib>

namespace corvil::test {

inline void SetTestEnvironment() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("XDG_RUNTIME_DIR", CORVIL_TEST_XDG, 1);
  setenv("CORVIL_HOME", CORVIL_TEST_HOME, 1);
}

}  // namespace corvil::test
