// Moving what the port holds into the receive ring: at most the ring's free
// space, in two pieces when the write index wraps, each piece also handed to
// the capture when one is open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "transfer/workerlink/transfer_block.h"

namespace corvil::shell {

// Reads up to `max` bytes into `buffer`; the count read (0 when none).
using PortReader = std::function<int(uint8_t* buffer, int max)>;
// Sees every byte as it enters the ring.
using RingTap = std::function<void(const uint8_t* bytes, size_t n)>;

// Reads at most `pending` bytes (what the port says it holds) and never more
// than the ring's free space. Returns the number of bytes stored.
size_t FillRing(transfer::TransferBlock& block, size_t pending, const PortReader& read,
                const RingTap& tap);

}  // namespace corvil::shell
