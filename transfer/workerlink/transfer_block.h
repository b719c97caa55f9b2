// The transfer block: the one block of memory the host shares with a transfer
// worker. Its layout is fixed byte for byte, since both programs read it:
// 16-bit fields are little-endian, and the two ring indexes are single
// 16-bit atomic stores with release/acquire ordering, so that the ring needs
// no lock (only the host moves the write index, only the consumer the read
// index).
#pragma once

#include <atomic>
#include <bit>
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

  // Inline: the receiving loop asks for every byte.
  std::uint16_t ReadIndex() const {
    return static_cast<std::uint16_t>(Load16(kReadIndexOffset, true) % kRingSize);
  }
  std::uint16_t WriteIndex() const {
    return static_cast<std::uint16_t>(Load16(kWriteIndexOffset, true) % kRingSize);
  }
  std::size_t Waiting() const {
    const std::size_t r = ReadIndex(), w = WriteIndex();
    return w >= r ? w - r : w + kRingSize - r;
  }

  // Writer (the host). The free space at the write index, up to the end of
  // the ring: the caller fills it, then publishes what it filled.
  std::uint8_t* FreeSpan(std::size_t* length) const;
  void Publish(std::size_t count);
  // Copies what fits; the count stored.
  std::size_t Store(const std::uint8_t* bytes, std::size_t n);

  // Consumer: the next byte, or -1 when the ring is empty.
  int Take() {
    const std::uint16_t r = ReadIndex();
    if (r == WriteIndex()) return -1;
    const int byte = ring()[r];
    Store16(kReadIndexOffset, static_cast<std::uint16_t>((r + 1) % kRingSize), true);
    return byte;
  }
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
  static constexpr std::uint16_t ToLittle(std::uint16_t v) {
    if constexpr (std::endian::native == std::endian::little) return v;
    return static_cast<std::uint16_t>((v >> 8) | (v << 8));
  }
  // The block is page-aligned and the fields sit on even offsets.
  std::uint16_t Load16(std::size_t offset, bool acquire) const {
    std::atomic_ref<std::uint16_t> word(*reinterpret_cast<std::uint16_t*>(base_ + offset));
    return ToLittle(word.load(acquire ? std::memory_order_acquire : std::memory_order_relaxed));
  }
  void Store16(std::size_t offset, std::uint16_t value, bool release) {
    std::atomic_ref<std::uint16_t> word(*reinterpret_cast<std::uint16_t*>(base_ + offset));
    word.store(ToLittle(value), release ? std::memory_order_release : std::memory_order_relaxed);
  }

  std::uint8_t* base_;
};

}  // namespace corvil::transfer
