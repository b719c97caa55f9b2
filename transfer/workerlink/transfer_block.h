// The transfer block: the one block of memory the host shares with a transfer
// worker. Its layout is fixed byte for byte, since both programs read it:
// 16-bit fields are little-endian, and the two ring indexes are single
// 16-bit atomic stores with release/acquire ordering, so that the ring needs
// no lock (only the host moves the write index, only the consumer the read
// index).
#pragma once

#include <cstddef>
#include <cstdint>

namespace corvil::transfer {

constexpr std::size_t kOutQueueOffset = 0;    // bytes still queued for the port
constexpr std::size_t kReadIndexOffset = 2;   // ring read index, moved by the consumer
constexpr std::size_t kWriteIndexOffset = 4;  // ring write index, moved by the host
constexpr std::size_t kTextOffset = 6;        // payload of the message in flight
constexpr std::size_t kTextSize = 8192;
constexpr std::size_t kProgressOffset = 8198;  // progress text of Corvil_SetName
constexpr std::size_t kProgressSize = 32;
constexpr std::size_t kRingOffset = 8230;  // bytes received from the port
constexpr std::size_t kRingSize = 16384;
constexpr std::size_t kBlockSize = 24614;
// A full ring keeps one slot free, so that it never looks empty.
constexpr std::size_t kRingCapacity = kRingSize - 1;

static_assert(kTextOffset + kTextSize == kProgressOffset);
static_assert(kProgressOffset + kProgressSize == kRingOffset);
static_assert(kRingOffset + kRingSize == kBlockSize);

// A view of a transfer block that another part owns (the host allocates it,
// a worker maps it). Index values read from the block are kept below the
// ring size, so a damaged index can never reach outside the ring.
class TransferBlock {
 public:
  explicit TransferBlock(std::uint8_t* base) : base_(base) {}

  std::uint8_t* base() const { return base_; }
  std::uint8_t* text() const { return base_ + kTextOffset; }
  std::uint8_t* progress() const { return base_ + kProgressOffset; }
  std::uint8_t* ring() const { return base_ + kRingOffset; }

  // Both ring indexes to 0 (the rest of the block is left as it is).
  void ResetRing();

  // Word 0; a larger count is stored as 65535.
  std::uint16_t OutputQueued() const;
  void SetOutputQueued(std::uint32_t count);

  std::uint16_t ReadIndex() const;
  std::uint16_t WriteIndex() const;
  std::size_t Waiting() const;

  // Writer (the host). The free space at the write index, up to the end of
  // the ring: the caller fills it, then publishes what it filled.
  std::uint8_t* FreeSpan(std::size_t* length) const;
  void Publish(std::size_t count);
  // Copies what fits; the count stored.
  std::size_t Store(const std::uint8_t* bytes, std::size_t n);

  // Consumer: the next byte, or -1 when the ring is empty.
  int Take();
  // Up to `max` bytes at once; the count taken.
  std::size_t Take(std::uint8_t* out, std::size_t max);
  // The same, but no further than the first `stop` byte (taken with them).
  std::size_t TakeThrough(std::uint8_t* out, std::size_t max, std::uint8_t stop);

  // Between a side's store of its own ring index and its look at the other
  // side's, when it decides whether to wake the other (the host) or to go
  // to sleep (the consumer): without it each could miss the other's store,
  // and a consumer that found the ring empty would sleep until the next tick.
  static void Fence();

  // The text area as a string: up to its first NUL, at most the area.
  std::size_t TextLength() const;

 private:
  std::uint16_t Load16(std::size_t offset, bool acquire) const;
  void Store16(std::size_t offset, std::uint16_t value, bool release);

  std::uint8_t* base_;
};

}  // namespace corvil::transfer
