// The millisecond clock: a counter that only increases while the system runs.
#pragma once

#include <cstdint>

namespace corvil::platform {

// Milliseconds of the monotonic clock, wrapping at 32 bits as the original
// counter did; compare times by unsigned difference.
uint32_t TickCount();

// The same clock without the wrap, for deadlines inside the platform layer.
uint64_t MonotonicMs();

}  // namespace corvil::platform
