// libFuzzer entry for the photograph decoder: the rest of the input is the
// JPEG data after 0xFF 0xD8, as the host hands them to the JPEG worker,
// pulled through the decoder's own source. The first byte chooses the
// display (bits 0-1: 2, 16 or 256 colours) and when the receiver stops
// (bits 2-7: after that many rows, 0 for never).
//
// Checked: the decoder ends once the data are spent and asks for no more;
// a bitmap header comes once, before any row, and reads back; rows come in
// order from 1, never past the header's height, each as long as the header
// says and within the text area; none comes after the receiver stopped
// (as the host does, it stops a picture too large for it);
// a complete picture has all its rows but the padding to a multiple of 10.
#include <cstdint>
#include <string>

#include "tests/support/fuzz_support.h"
#include "workers/jpeg/photo_decoder.h"

namespace {

using corvil::fuzz::Fail;
namespace jp = corvil::jpeg;

class Input : public jp::PhotoInput {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  int PullByte(int tenths) override {
    if (tenths <= 0) Fail("a pull without a time-out");
    if (pos_ < size_) return data_[pos_++];
    if (++after_end_ > 2) Fail("pulling on after the data ended");
    return -1;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  int after_end_ = 0;
};

class Output : public jp::PhotoOutput {
 public:
  static constexpr size_t kHostLimit = 32u << 20;

  explicit Output(int stop_after) : stop_after_(stop_after) {}
  void Bitmap(const uint8_t* header, size_t header_bytes, size_t pixel_bytes) override {
    if (++bitmaps > 1) Fail("a second bitmap header");
    if (!corvil::transfer::ParseBitmapHeader(header, header_bytes, info))
      Fail("a bitmap header that does not read back");
    if (pixel_bytes < static_cast<size_t>(info.height) * info.row_bytes())
      Fail("a pixel buffer smaller than the rows");
    // The host refuses a picture it cannot hold and stops the worker, as the
    // display's photo table does past 32 MiB: a few bytes that announce a
    // picture of 65535 blank rows are not decoded to their end.
    if (header_bytes + pixel_bytes > kHostLimit) stopped_ = true;
  }
  void Row(int number, const uint8_t* row, size_t bytes) override {
    if (bitmaps != 1) Fail("a row before the bitmap header");
    if (stopped_) Fail("a row after the receiver stopped");
    if (number != rows + 1)
      Fail("row " + std::to_string(number) + " after " + std::to_string(rows));
    if (number > info.height) Fail("a row past the picture's height");
    if (bytes != info.row_bytes() || bytes > corvil::transfer::kMaxRowBytes)
      Fail("a row of " + std::to_string(bytes) + " bytes");
    volatile uint8_t sum = 0;
    for (size_t i = 0; i < bytes; ++i) sum = sum + row[i];  // every byte is there to read
    rows = number;
  }
  bool Stopped() const override {
    if (stop_after_ > 0 && rows >= stop_after_) stopped_ = true;
    return stopped_;
  }

  corvil::transfer::BitmapInfo info;
  int bitmaps = 0;
  int rows = 0;

 private:
  int stop_after_;
  mutable bool stopped_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static constexpr int kColours[] = {2, 16, 256, 256};
  const int levels = jp::GreyLevelsFor(kColours[data[0] & 3]);
  Input input(data + 1, size - 1);
  Output output(data[0] >> 2);
  const jp::DecodeResult r = jp::DecodePhoto(input, output, levels);
  if (r == jp::DecodeResult::Stopped && !output.Stopped()) Fail("stopped with no receiver asking");
  if (r == jp::DecodeResult::Complete &&
      (output.bitmaps != 1 || output.rows <= output.info.height - 10))
    Fail("a complete picture of " + std::to_string(output.rows) + " rows, height " +
         std::to_string(output.info.height));
  return 0;
}
