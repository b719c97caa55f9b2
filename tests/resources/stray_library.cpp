// A shared object with the entry point but no resource table of ours: the
// loader must refuse it.
#include <cstdint>

namespace {
const uint32_t kNotATable[64] = {0x12345678};
}

extern "C" __attribute__((visibility("default"))) const void* corvil_resources(void) {
  return kNotATable;
}
