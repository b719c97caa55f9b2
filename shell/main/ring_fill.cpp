#include "shell/main/ring_fill.h"

#include <algorithm>

namespace corvil::shell {

size_t FillRing(transfer::TransferBlock& block, size_t pending, const PortReader& read,
                const RingTap& tap) {
  size_t stored = 0;
  // Two passes at most: up to the end of the ring, then from its start.
  for (int piece = 0; piece < 2 && stored < pending; ++piece) {
    size_t room = 0;
    uint8_t* span = block.FreeSpan(&room);
    room = std::min(room, pending - stored);
    if (room == 0) break;
    const int got = read(span, static_cast<int>(room));
    if (got <= 0) break;
    if (tap) tap(span, static_cast<size_t>(got));
    block.Publish(static_cast<size_t>(got));
    stored += static_cast<size_t>(got);
    if (static_cast<size_t>(got) < room) break;
  }
  return stored;
}

}  // namespace corvil::shell
