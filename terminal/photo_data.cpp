#include "terminal/photo_data.h"

namespace corvil::terminal {
namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kPhotoHeader = 0x70;
// The wait for each byte of a following entity's header.
constexpr int kHeaderTenths = 5;

}  // namespace

long ReadEntityLength(int first, const std::function<int()>& next, std::vector<uint8_t>& seen) {
  long length = 0;
  int c = first;
  for (int i = 0; i < kMaxLengthBytes; ++i) {
    if (i > 0) {
      c = next();
      if (c < 0) return -1;
      seen.push_back(static_cast<uint8_t>(c));
    }
    if (c < 0x40 || c > 0x7F) return -1;
    length = (length << 5) | (c & 0x1F);
    if (!(c & 0x20)) return length;
  }
  return -1;
}

void PhotoData::Start(long length) {
  left_ = length;
  ended_ = false;
  returned_.clear();
}

int PhotoData::Next(const Source& source, int tenths) {
  if (ended_) return -1;
  while (left_ == 0) {
    if (!Continue(source)) {
      ended_ = true;
      return -1;
    }
  }
  const int c = source(tenths);
  if (c >= 0 && left_ > 0) --left_;
  return c;
}

bool PhotoData::Continue(const Source& source) {
  std::vector<uint8_t>& seen = returned_;
  auto next = [&]() {
    const int c = source(kHeaderTenths);
    if (c >= 0) seen.push_back(static_cast<uint8_t>(c));
    return c;
  };
  if (next() != kEsc || next() != kPhotoHeader) return false;
  for (uint8_t b : kEntityOpening)
    if (next() != b) return false;
  const int first = next();
  if (first < 0) return false;
  const long length = ReadEntityLength(first, next, seen);
  if (length < 1 || next() != kDataEntity) return false;
  seen.clear();
  left_ = length - 1;
  return true;
}

std::vector<uint8_t> PhotoData::TakeReturned() {
  std::vector<uint8_t> r;
  r.swap(returned_);
  return r;
}

}  // namespace corvil::terminal
