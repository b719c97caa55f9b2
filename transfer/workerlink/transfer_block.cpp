#include "transfer/workerlink/transfer_block.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

namespace corvil::transfer {

void TransferBlock::ResetRing() {
  Store16(kReadIndexOffset, 0, true);
  Store16(kWriteIndexOffset, 0, true);
}

void TransferBlock::Fence() { std::atomic_thread_fence(std::memory_order_seq_cst); }

std::uint16_t TransferBlock::OutputQueued() const { return Load16(kOutQueueOffset, false); }

void TransferBlock::SetOutputQueued(std::uint32_t count) {
  Store16(kOutQueueOffset, static_cast<std::uint16_t>(std::min<std::uint32_t>(count, 0xFFFF)),
          false);
}

std::uint8_t* TransferBlock::FreeSpan(std::size_t* length) const {
  const std::size_t w = WriteIndex();
  const std::size_t room = kRingCapacity - Waiting();
  *length = std::min(room, kRingSize - w);
  return ring() + w;
}

void TransferBlock::Publish(std::size_t count) {
  std::size_t length = 0;
  FreeSpan(&length);
  count = std::min(count, length);
  Store16(kWriteIndexOffset, static_cast<std::uint16_t>((WriteIndex() + count) % kRingSize), true);
}

std::size_t TransferBlock::Store(const std::uint8_t* bytes, std::size_t n) {
  std::size_t stored = 0;
  while (stored < n) {
    std::size_t length = 0;
    std::uint8_t* span = FreeSpan(&length);
    if (length == 0) break;
    const std::size_t piece = std::min(length, n - stored);
    std::memcpy(span, bytes + stored, piece);
    Publish(piece);
    stored += piece;
  }
  return stored;
}

std::size_t TransferBlock::Take(std::uint8_t* out, std::size_t max) {
  std::size_t taken = 0;
  while (taken < max) {
    const std::uint16_t r = ReadIndex(), w = WriteIndex();
    if (r == w) break;
    // Up to the write index, or to the end of the ring when the data wrap.
    const std::size_t run = std::min<std::size_t>(max - taken, w > r ? w - r : kRingSize - r);
    std::memcpy(out + taken, ring() + r, run);
    Store16(kReadIndexOffset, static_cast<std::uint16_t>((r + run) % kRingSize), true);
    taken += run;
  }
  return taken;
}

std::size_t TransferBlock::TakeThrough(std::uint8_t* out, std::size_t max, std::uint8_t stop) {
  std::size_t taken = 0;
  while (taken < max) {
    const std::uint16_t r = ReadIndex(), w = WriteIndex();
    if (r == w) break;
    std::size_t run = std::min<std::size_t>(max - taken, w > r ? w - r : kRingSize - r);
    const void* at = std::memchr(ring() + r, stop, run);
    if (at != nullptr)
      run = static_cast<std::size_t>(static_cast<const std::uint8_t*>(at) - (ring() + r)) + 1;
    std::memcpy(out + taken, ring() + r, run);
    Store16(kReadIndexOffset, static_cast<std::uint16_t>((r + run) % kRingSize), true);
    taken += run;
    if (at != nullptr) break;
  }
  return taken;
}

std::size_t TransferBlock::TextLength() const {
  const void* nul = std::memchr(text(), 0, kTextSize);
  return nul != nullptr ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - text())
                        : kTextSize;
}

}  // namespace corvil::transfer
