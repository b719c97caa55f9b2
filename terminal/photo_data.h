// The photographic entities of the Videotex stream. A photograph header
// (ESC 0x70) that opens with 0x23 0x40 0x7F carries a length indicator:
// bytes of 0x40 to 0x7F, each giving five bits of the length (most
// significant first), 0x20 set in every one but the last. The payload that
// follows is that long; its first byte says what it holds (0x52: picture
// data). A long picture arrives in several entities: the JPEG data of one
// go on in the payload of the next.
//
// PhotoData hands out the JPEG data of the photograph being received, as the
// worker pulls them: the payload of its entity, then of every following data
// entity, their headers taken out. When the data are not followed by another
// data entity they end, and the bytes looked at go back to the stream.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace corvil::terminal {

inline constexpr uint8_t kEntityOpening[3] = {0x23, 0x40, 0x7F};
constexpr uint8_t kDataEntity = 0x52;
constexpr int kMaxLengthBytes = 4;

// Reads a length indicator whose first byte is `first`, the others from
// `next`; every byte read is appended to `seen`. The length, or -1 when the
// bytes are not a length indicator (or the stream ended within it).
long ReadEntityLength(int first, const std::function<int()>& next, std::vector<uint8_t>& seen);

class PhotoData {
 public:
  // The source of the stream's bytes: a time-out in tenths, -1 for none.
  using Source = std::function<int(int tenths)>;

  // A new photograph whose entity holds `length` more bytes after 0xFF 0xD8;
  // -1 when no length is known (the data then run until the worker stops).
  void Start(long length);
  // The next byte of the JPEG data, or -1 (none within `tenths`, or the
  // data ended).
  int Next(const Source& source, int tenths);
  // The bytes looked at after the end of the data, in order: the stream
  // goes on with them.
  std::vector<uint8_t> TakeReturned();

 private:
  // At the end of an entity: a following data entity goes on.
  bool Continue(const Source& source);

  long left_ = -1;
  bool ended_ = false;
  std::vector<uint8_t> returned_;
};

}  // namespace corvil::terminal
