// The shape of a message as the programs exchange it, and the standard
// message numbers they use. Sizes are those of the 16-bit platform the
// programs were written for: a 16-bit handle, message and wParam, a 32-bit
// lParam and result.
#pragma once

#include <cstdint>
#include <functional>

namespace corvil::platform {

// A window handle names a message endpoint: the high byte is the program,
// the low byte the endpoint within it. 0 is "no window".
using Hwnd = uint16_t;
using LResult = int32_t;

struct Message {
  Hwnd hwnd = 0;
  uint16_t message = 0;
  uint16_t wParam = 0;
  uint32_t lParam = 0;
  uint32_t time = 0;  // the millisecond clock when the message was queued
};

using WindowProc =
    std::function<LResult(Hwnd hwnd, uint16_t message, uint16_t wParam, uint32_t lParam)>;

namespace wm {
constexpr uint16_t Null = 0x0000;
constexpr uint16_t Create = 0x0001;
constexpr uint16_t Destroy = 0x0002;
constexpr uint16_t Close = 0x0010;
constexpr uint16_t Quit = 0x0012;
constexpr uint16_t Char = 0x0102;
constexpr uint16_t Command = 0x0111;
constexpr uint16_t Timer = 0x0113;
constexpr uint16_t User = 0x0400;
// Registered messages are numbered from here to 0xFFFF.
constexpr uint16_t FirstRegistered = 0xC000;
}  // namespace wm

}  // namespace corvil::platform
