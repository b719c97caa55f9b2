#include "shell/platform/link_frame.h"

namespace corvil::platform {
namespace {

void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

std::array<uint8_t, kFrameSize> EncodeFrame(const LinkFrame& f) {
  std::array<uint8_t, kFrameSize> b{};
  b[0] = static_cast<uint8_t>(f.kind);
  b[1] = f.flag;
  Put16(&b[2], f.hwnd);
  Put16(&b[4], f.message);
  Put16(&b[6], f.wParam);
  Put32(&b[8], f.lParam);
  Put32(&b[12], f.seq);
  return b;
}

bool DecodeFrame(const uint8_t* b, LinkFrame& f) {
  if (b[0] < static_cast<uint8_t>(FrameKind::Hello) ||
      b[0] > static_cast<uint8_t>(FrameKind::Reply))
    return false;
  f.kind = static_cast<FrameKind>(b[0]);
  f.flag = b[1];
  f.hwnd = Get16(&b[2]);
  f.message = Get16(&b[4]);
  f.wParam = Get16(&b[6]);
  f.lParam = Get32(&b[8]);
  f.seq = Get32(&b[12]);
  return true;
}

}  // namespace corvil::platform
