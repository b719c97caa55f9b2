// Decoding one photograph with libjpeg: the bytes come one at a time from a
// pulling source, the picture leaves as a device-independent bitmap header
// with its grey palette and then row by row, each row dithered to the grey
// levels the display offers. No I/O of its own: the JPEG worker feeds it
// from the host's messages, corvil-render from a recorded stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "transfer/workerlink/photo_bitmap.h"

namespace corvil::jpeg {

using transfer::BitmapInfo;
using transfer::kMaxRowBytes;

// Where the JPEG data come from. The host consumed 0xFF 0xD8 when it
// recognised the photograph: the decoder supplies them itself.
class PhotoInput {
 public:
  virtual ~PhotoInput() = default;
  // The next byte (0-255), or -1 when none came within `tenths` tenths of a
  // second or the photograph is being stopped.
  virtual int PullByte(int tenths) = 0;
};

// Where the picture goes.
class PhotoOutput {
 public:
  virtual ~PhotoOutput() = default;
  // The 40-byte bitmap header and its colour table (`header_bytes` in all),
  // and the size of the pixel buffer the receiver allocates.
  virtual void Bitmap(const uint8_t* header, size_t header_bytes, size_t pixel_bytes) = 0;
  // Row `number` (1 for the top row), `bytes` long as the header says.
  virtual void Row(int number, const uint8_t* row, size_t bytes) = 0;
  // The receiver went away or asked to stop: no more rows are wanted.
  virtual bool Stopped() const { return false; }
};

// What one silence may last before the data count as ended (tenths).
constexpr int kSilenceTenths = 25;
// libjpeg's limit for its whole-picture buffers unless JPEGMEM says
// otherwise (see photo_decoder.cpp).
constexpr long kMemoryLimit = 64L * 1000 * 1000;

// The grey levels for a display of `colours` colours: 2 gives 2, 16 gives 4,
// anything else 256.
int GreyLevelsFor(int colours);

enum class DecodeResult {
  Complete,  // every row was delivered
  Damaged,   // libjpeg gave up (corrupt or unsupported data); rows so far were delivered
  Stopped,   // the receiver stopped it
};

DecodeResult DecodePhoto(PhotoInput& input, PhotoOutput& output, int grey_levels);

}  // namespace corvil::jpeg
