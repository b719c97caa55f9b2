// The identifiers live below every layer, in common/ids.h; the resource
// library's own files and the programs above it name them from here too.
#pragma once

#include "common/ids.h"
