#include "shell/main/auto_start.h"

namespace corvil::shell {

namespace {
struct Signature {
  AutoStart start;
  uint64_t bytes;  // as AutoStartHistory keeps them, the first byte highest
};
constexpr uint64_t Packed(const char (&text)[AutoStartHistory::kLength + 1]) {
  uint64_t v = 0;
  for (size_t i = 0; i < AutoStartHistory::kLength; ++i) v = v << 8 | static_cast<uint8_t>(text[i]);
  return v;
}
constexpr Signature kSignatures[] = {
    {AutoStart::DaxDownload, Packed("\r@@!@@\r")},
    {AutoStart::DaxUpload, Packed("\r!!@!!\r")},
    {AutoStart::IteDownload, Packed("\r$$!$$\r")},
};
constexpr uint64_t kKept = (uint64_t{1} << (8 * AutoStartHistory::kLength)) - 1;
}  // namespace

AutoStart AutoStartHistory::Push(uint8_t byte) {
  if (byte == 0) return AutoStart::None;
  bytes_ = (bytes_ << 8 | byte) & kKept;
  if (count_ < kLength) ++count_;
  if (byte != '\r' || count_ < kLength) return AutoStart::None;
  for (const Signature& s : kSignatures) {
    if (bytes_ == s.bytes) {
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
