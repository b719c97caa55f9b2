// The JPEG data of a photograph as its worker pulls them: the payload of
// its entity, the following data entities with their headers taken out, and
// the bytes looked at when the data end, given back.
#include "terminal/photo_data.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal/videotex_codes.h"

namespace corvil::terminal {
namespace {

struct Stream {
  std::string bytes;
  size_t pos = 0;
  int operator()(int) { return pos < bytes.size() ? static_cast<uint8_t>(bytes[pos++]) : -1; }
};

std::string Pull(PhotoData& data, Stream& s, size_t most = 1000) {
  std::string out;
  for (int c; out.size() < most && (c = data.Next(std::ref(s), 1)) >= 0;)
    out += static_cast<char>(c);
  return out;
}

const std::string kNextEntity = "\x1b\x70\x23\x40\x7f\x45\x52";  // 5 bytes: 'R' and 4 of data

TEST(PhotoData, FollowingDataEntitiesGoOnWithoutTheirHeaders) {
  Stream s{"abc" + kNextEntity + "defg" + kNextEntity + "hijk" + "\x1f\x41\x41"};
  PhotoData data;
  data.Start(3);
  EXPECT_EQ(Pull(data, s), "abcdefghijk");
  // The data ended at the positioning: it goes back to the stream.
  EXPECT_EQ(data.TakeReturned(), std::vector<uint8_t>({c0::US}));
  EXPECT_EQ(s.pos, s.bytes.size() - 2);
}

TEST(PhotoData, AnEntityOfAnotherKindEndsTheData) {
  const std::string end = "\x1b\x70\x23\x40\x7f\x41\x53";
  Stream s{"ab" + end};
  PhotoData data;
  data.Start(2);
  EXPECT_EQ(Pull(data, s), "ab");
  const std::vector<uint8_t> back = data.TakeReturned();
  EXPECT_EQ(std::string(back.begin(), back.end()), end);
  EXPECT_EQ(data.Next(std::ref(s), 1), -1);  // and stay ended
}

TEST(PhotoData, WithoutALengthTheDataRunOn) {
  Stream s{"abc" + kNextEntity};
  PhotoData data;
  data.Start(-1);
  EXPECT_EQ(Pull(data, s), "abc" + kNextEntity);
  EXPECT_TRUE(data.TakeReturned().empty());
  // A time-out is not an end.
  s.bytes += "z";
  EXPECT_EQ(data.Next(std::ref(s), 1), 'z');
}

}  // namespace
}  // namespace corvil::terminal
