// The frames that carry messages between two programs over their socket.
// Each frame is 16 bytes, little-endian; the layout does not depend on the
// compiler so that any two builds of the programs understand each other.
#pragma once

#include <array>
#include <cstdint>

namespace corvil::platform {

enum class FrameKind : uint8_t {
  Hello = 1,         // parent to child, first frame: wParam parent id, lParam child id
  WindowOpen = 2,    // hwnd is now an endpoint of the sender
  WindowClosed = 3,  // hwnd is no longer one
  Post = 4,          // a posted message
  Send = 5,          // a sent message; seq names it for the reply
  Reply = 6,         // the result of Send `seq` in lParam; flag 1 when delivered
};

struct LinkFrame {
  FrameKind kind = FrameKind::Post;
  uint8_t flag = 0;
  uint16_t hwnd = 0;
  uint16_t message = 0;
  uint16_t wParam = 0;
  uint32_t lParam = 0;
  uint32_t seq = 0;
};

constexpr int kFrameSize = 16;
constexpr uint16_t kLinkVersion = 1;  // travels in the message field of Hello

std::array<uint8_t, kFrameSize> EncodeFrame(const LinkFrame& f);
// False when the bytes are not a frame of a known kind.
bool DecodeFrame(const uint8_t* bytes, LinkFrame& f);

}  // namespace corvil::platform
