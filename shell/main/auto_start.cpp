#include "shell/main/auto_start.h"

#include <cstring>

namespace corvil::shell {

namespace {
struct Signature {
  AutoStart start;
  const char* bytes;
};
constexpr Signature kSignatures[] = {
    {AutoStart::DaxDownload, "\r@@!@@\r"},
    {AutoStart::DaxUpload, "\r!!@!!\r"},
    {AutoStart::IteDownload, "\r$$!$$\r"},
};
}  // namespace

AutoStart AutoStartHistory::Push(uint8_t byte) {
  if (byte == 0) return AutoStart::None;
  if (count_ == kLength) {
    std::memmove(bytes_, bytes_ + 1, kLength - 1);
    --count_;
  }
  bytes_[count_++] = byte;
  if (count_ < kLength || bytes_[0] != '\r') return AutoStart::None;
  for (const Signature& s : kSignatures) {
    if (std::memcmp(bytes_, s.bytes, kLength) == 0) {
      count_ = 0;
      return s.start;
    }
  }
  return AutoStart::None;
}

const char* AutoStartName(AutoStart start) {
  switch (start) {
    case AutoStart::DaxDownload:
      return "dax-download";
    case AutoStart::DaxUpload:
      return "dax-upload";
    case AutoStart::IteDownload:
      return "ite-download";
    case AutoStart::None:
      break;
  }
  return "none";
}

}  // namespace corvil::shell
