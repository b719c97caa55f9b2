// The photograph decoder on JPEG files made at build time from a picture of
// our own: the bitmap header, the rows against djpeg's grey decoding, the
// grey levels of small displays, and data that end early, are damaged,
// progressive, or announce a huge picture.
#include "workers/jpeg/photo_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_photos.h"

namespace corvil::jpeg {
namespace {

using testing::ReadTestPgm;
using Grey = testing::GreyPicture;

std::string ReadFile(const std::string& name) { return testing::ReadTestPhoto(name); }

// The JPEG data after 0xFF 0xD8, as the host hands them out; -1 past them.
class BytesInput : public PhotoInput {
 public:
  explicit BytesInput(std::string data, size_t stop = std::string::npos) : data_(std::move(data)) {
    end_ = std::min(stop, data_.size());
  }
  int PullByte(int tenths) override {
    waits.push_back(tenths);
    return pos_ < end_ ? static_cast<uint8_t>(data_[pos_++]) : -1;
  }
  size_t taken() const { return pos_ - 2; }
  std::vector<int> waits;

 private:
  std::string data_;
  size_t pos_ = 2;  // the host took 0xFF 0xD8
  size_t end_;
};

class Recorded : public PhotoOutput {
 public:
  void Bitmap(const uint8_t* h, size_t n, size_t m) override {
    header.assign(h, h + n);
    pixel_bytes = m;
    ++bitmaps;
    ASSERT_TRUE(transfer::ParseBitmapHeader(h, n, info));
  }
  void Row(int number, const uint8_t* row, size_t bytes) override {
    numbers.push_back(number);
    rows.emplace_back(row, row + bytes);
  }
  bool Stopped() const override {
    return stop_after >= 0 && static_cast<int>(rows.size()) >= stop_after;
  }

  std::vector<uint8_t> header;
  transfer::BitmapInfo info;
  size_t pixel_bytes = 0;
  int bitmaps = 0;
  std::vector<int> numbers;
  std::vector<std::vector<uint8_t>> rows;
  int stop_after = -1;
};

// The grey of each pixel, through the picture's colour table.
void ExpectRowsOf(const Grey& ref, const Recorded& out, int first, int last) {
  for (int y = first; y < last; ++y)
    for (int x = 0; x < ref.width; ++x) {
      const uint8_t b = out.rows[y][out.info.bit_count == 8 ? x : x / 2];
      const int index = out.info.bit_count == 8 ? b : x % 2 == 0 ? b >> 4 : b & 15;
      ASSERT_EQ(transfer::HeaderColour(out.header.data(), index) & 0xFF, ref.At(x, y))
          << "row " << y + 1 << " pixel " << x;
    }
}

TEST(PhotoDecoder, GivesTheBitmapAndEveryRowAsDjpegDecodesThem) {
  const std::string jpeg = ReadFile("photo320.jpg");
  ASSERT_GT(jpeg.size(), 1000u);
  BytesInput in(jpeg);
  Recorded out;
  EXPECT_EQ(DecodePhoto(in, out, 256), DecodeResult::Complete);
  ASSERT_EQ(out.bitmaps, 1);
  EXPECT_EQ(out.info.width, 320);
  EXPECT_EQ(out.info.height, 240);
  EXPECT_EQ(out.info.bit_count, 8);
  EXPECT_EQ(out.info.colours_used, 256u);
  EXPECT_EQ(out.header.size(), 40u + 4 * 256);
  EXPECT_EQ(transfer::HeaderColour(out.header.data(), 200), 0xC8C8C8u);
  EXPECT_EQ(out.pixel_bytes, 242u * 320);
  ASSERT_EQ(out.rows.size(), 240u);
  for (int i = 0; i < 240; ++i) EXPECT_EQ(out.numbers[i], i + 1);
  // The rows are djpeg's with the same quantisation.
  ExpectRowsOf(ReadTestPgm("photo320.pgm"), out, 0, 240);
  // 0xFF 0xD9 ended the data at once: not one pull past them.
  EXPECT_EQ(in.taken(), jpeg.size() - 2);
  EXPECT_EQ(in.waits.size(), jpeg.size() - 2);
  for (int w : in.waits) EXPECT_EQ(w, kSilenceTenths);
}

// Any number of fill bytes 0xFF may come before a marker: a run longer than
// the source's buffer still decodes as the plain data do, and the end of
// the image after it still ends the data at once.
TEST(PhotoDecoder, ALongRunOfFillBytesBeforeAMarker) {
  const std::string jpeg = ReadFile("photo320.jpg");
  const size_t sos = jpeg.find("\xff\xda");
  ASSERT_NE(sos, std::string::npos);
  std::string filled = jpeg.substr(0, sos) + std::string(100, '\xff') + jpeg.substr(sos);
  filled.insert(filled.size() - 2, std::string(61, '\xff'));
  BytesInput in(filled);
  Recorded out;
  EXPECT_EQ(DecodePhoto(in, out, 256), DecodeResult::Complete);
  ASSERT_EQ(out.rows.size(), 240u);
  ExpectRowsOf(ReadTestPgm("photo320.pgm"), out, 0, 240);
  EXPECT_EQ(in.taken(), filled.size() - 2);
}

TEST(PhotoDecoder, RoundsTheBitmapUpToWholeColumnsAndTextRows) {
  BytesInput in(ReadFile("photo100x245.jpg"));
  Recorded out;
  EXPECT_EQ(DecodePhoto(in, out, 256), DecodeResult::Complete);
  EXPECT_EQ(out.info.width, 104);
  EXPECT_EQ(out.info.height, 250);
  EXPECT_EQ(out.pixel_bytes, 252u * 104);
  ASSERT_EQ(out.rows.size(), 245u);
  EXPECT_EQ(out.numbers.back(), 245);
  const Grey ref = ReadTestPgm("photo100x245.pgm");
  ExpectRowsOf(ref, out, 0, 245);
  for (const auto& row : out.rows) {
    ASSERT_EQ(row.size(), 104u);
    EXPECT_EQ(row[100] | row[101] | row[102] | row[103], 0);
  }
}

TEST(PhotoDecoder, SmallDisplaysTakeFewGreysInFourBitRows) {
  EXPECT_EQ(GreyLevelsFor(2), 2);
  EXPECT_EQ(GreyLevelsFor(16), 4);
  EXPECT_EQ(GreyLevelsFor(256), 256);
  EXPECT_EQ(GreyLevelsFor(1 << 24), 256);
  for (int colours : {16, 2}) {
    const int levels = GreyLevelsFor(colours);
    BytesInput in(ReadFile("photo320.jpg"));
    Recorded out;
    EXPECT_EQ(DecodePhoto(in, out, levels), DecodeResult::Complete);
    EXPECT_EQ(out.info.bit_count, 4);
    EXPECT_EQ(out.info.colours_used, 16u);
    EXPECT_EQ(out.header.size(), 40u + 4 * 16);
    EXPECT_EQ(out.pixel_bytes, 242u * 160);
    EXPECT_EQ(transfer::HeaderColour(out.header.data(), 0), 0u);
    EXPECT_EQ(transfer::HeaderColour(out.header.data(), levels - 1), 0xFFFFFFu);
    for (int i = 1; i < levels; ++i)
      EXPECT_NE(transfer::HeaderColour(out.header.data(), i), 0u) << i;
    for (int i = levels; i < 16; ++i)
      EXPECT_EQ(transfer::HeaderColour(out.header.data(), i), 0u) << i;
    ASSERT_EQ(out.rows.size(), 240u);
    std::vector<int> used(16);
    for (const auto& row : out.rows) {
      ASSERT_EQ(row.size(), 160u);
      for (uint8_t b : row) ++used[b >> 4], ++used[b & 15];
    }
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(used[i] > 0, i < levels) << colours << " colours, index " << i;
    if (levels == 4) ExpectRowsOf(ReadTestPgm("photo320-4.pgm"), out, 0, 240);
  }
}

// The data stop in the middle: after the silence libjpeg gets the end of
// the image, and the rows decoded so far are as they should be.
TEST(PhotoDecoder, DataThatStopEndWithTheRowsDecodedSoFar) {
  const std::string jpeg = ReadFile("photo320.jpg");
  BytesInput in(jpeg, jpeg.size() * 6 / 10);
  Recorded out;
  const DecodeResult r = DecodePhoto(in, out, 256);
  EXPECT_NE(r, DecodeResult::Stopped);
  ASSERT_EQ(out.bitmaps, 1);
  ASSERT_GE(out.rows.size(), 80u);
  ExpectRowsOf(ReadTestPgm("photo320.pgm"), out, 0, 80);
  // Only one wait ran into the silence: then the data had ended.
  ASSERT_GE(in.waits.size(), 1u);
  EXPECT_EQ(in.waits.size(), in.taken() + 1);
  EXPECT_EQ(in.waits.back(), kSilenceTenths);
}

TEST(PhotoDecoder, GarbageAfterTheStartEndsTheDecodingWithoutAPicture) {
  std::string garbage = "\xFF\xD8";
  uint32_t x = 12345;
  for (int i = 0; i < 4000; ++i) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    garbage += static_cast<char>(x);
  }
  BytesInput in(garbage);
  Recorded out;
  EXPECT_EQ(DecodePhoto(in, out, 256), DecodeResult::Damaged);
  EXPECT_EQ(out.bitmaps, 0);
  EXPECT_TRUE(out.rows.empty());
}

TEST(PhotoDecoder, ProgressiveFilesDecodeToo) {
  BytesInput in(ReadFile("progressive.jpg"));
  Recorded out;
  EXPECT_EQ(DecodePhoto(in, out, 256), DecodeResult::Complete);
  ASSERT_EQ(out.rows.size(), 240u);
  ExpectRowsOf(ReadTestPgm("progressive.pgm"), out, 0, 240);
}

// The frame header of `jpeg` made to claim width x height.
std::string Claiming(std::string jpeg, char sof, int width, int height) {
  const size_t at = jpeg.find(std::string("\xFF") + sof);
  EXPECT_NE(at, std::string::npos);
  jpeg[at + 5] = static_cast<char>(height >> 8), jpeg[at + 6] = static_cast<char>(height);
  jpeg[at + 7] = static_cast<char>(width >> 8), jpeg[at + 8] = static_cast<char>(width);
  return jpeg;
}

TEST(PhotoDecoder, AHugePictureComesOutScaledToFitTheTextArea) {
  BytesInput in(Claiming(ReadFile("photo200.jpg"), '\xC0', 10000, 10000));
  Recorded out;
  out.stop_after = 30;
  EXPECT_EQ(DecodePhoto(in, out, 256), DecodeResult::Stopped);
  EXPECT_EQ(out.info.width, 5000);
  EXPECT_EQ(out.info.height, 5000);
  EXPECT_LE(out.info.row_bytes(), transfer::kMaxRowBytes);
  EXPECT_EQ(out.rows.size(), 30u);
}

TEST(PhotoDecoder, AHugeProgressivePictureBeyondTheMemoryLimitIsRefused) {
  BytesInput in(Claiming(ReadFile("progressive.jpg"), '\xC2', 10000, 10000));
  Recorded out;
  EXPECT_EQ(DecodePhoto(in, out, 256), DecodeResult::Damaged);
  EXPECT_TRUE(out.rows.empty());
}

TEST(PhotoDecoder, StopsWhenTheReceiverStops) {
  BytesInput in(ReadFile("photo320.jpg"));
  Recorded out;
  out.stop_after = 12;
  EXPECT_EQ(DecodePhoto(in, out, 256), DecodeResult::Stopped);
  EXPECT_EQ(out.rows.size(), 12u);
}

}  // namespace
}  // namespace corvil::jpeg
