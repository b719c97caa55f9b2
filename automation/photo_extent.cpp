#include "automation/photo_extent.h"

namespace corvil::automation {
namespace {

constexpr int kEndOfImage = 0xD9;
constexpr int kStartOfScan = 0xDA;

bool IsRestart(int code) { return code >= 0xD0 && code <= 0xD7; }

// The code of a marker whose 0xFF was just read, after any fill bytes.
int MarkerCode(ByteReader& in) {
  int code;
  do code = in.Get();
  while (code == 0xFF);
  return code;
}

// Entropy-coded data run up to a marker that is neither a stuffed 0xFF
// (0xFF 0x00) nor a restart marker; returns that marker's code, or -1.
int SkipScanData(ByteReader& in) {
  for (;;) {
    int c = in.Get();
    if (c < 0) return -1;
    if (c != 0xFF) continue;
    c = MarkerCode(in);
    if (c == 0x00 || IsRestart(c)) continue;
    return c;
  }
}

}  // namespace

void SkipPhoto(ByteReader& in) {
  int code = -1;
  for (;;) {
    if (code < 0) {
      if (in.Peek() != 0xFF) return;
      in.Get();
      code = MarkerCode(in);
    }
    if (code < 0 || code == kEndOfImage || code == 0x00) return;
    if (code == 0x01 || IsRestart(code)) {  // markers without a length
      code = -1;
      continue;
    }
    const int hi = in.Get();
    const int lo = in.Get();
    if (hi < 0 || lo < 0) return;
    const int length = hi << 8 | lo;
    if (length < 2) return;
    for (int i = 2; i < length; ++i)
      if (in.Get() < 0) return;
    code = code == kStartOfScan ? SkipScanData(in) : -1;
  }
}

}  // namespace corvil::automation
