// The library's one entry point: the address of its resource table.
#include "resources/definitions.h"

extern "C" __attribute__((visibility("default"))) const corvil::res::Table* corvil_resources(void) {
  return &corvil::res::FrenchTable();
}
