// libFuzzer entry: any stream, in any mode, on any line. A fault found by the
// checks is reported and turned into a crash so that the fuzzer keeps the
// input; the sanitizers catch the rest.
#include <cstdio>
#include <cstdlib>

#include "tests/terminal/fuzz/checked_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string failure = corvil::terminal::fuzz::RunChecked(data, size);
  if (!failure.empty()) {
    std::fprintf(stderr, "terminal fault: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
