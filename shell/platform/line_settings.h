// What a serial line is set to, and what its status call reports.
#pragma once

#include <cstdint>

namespace corvil::platform {

enum class Parity : uint8_t { None = 0, Odd = 1, Even = 2 };

struct LineSettings {
  uint32_t baud = 1200;  // bits per second
  uint8_t dataBits = 7;  // 7 or 8
  Parity parity = Parity::Even;
  uint8_t stopBits = 1;  // 1 or 2
  bool rtsCts = false;   // hardware flow control
  bool xonXoff = false;  // XON/XOFF flow control in both directions
};

// Line errors, in the bits the original status call used.
namespace comm_error {
constexpr uint16_t RxOver = 0x0001;   // input queue overflow
constexpr uint16_t Overrun = 0x0002;  // the device lost characters
constexpr uint16_t RxParity = 0x0004;
constexpr uint16_t Frame = 0x0008;
constexpr uint16_t Break = 0x0010;
constexpr uint16_t Io = 0x0400;  // the device or connection went away
}  // namespace comm_error

struct CommStatus {
  uint16_t errors = 0;    // comm_error bits since the last status call
  uint32_t inQueue = 0;   // received bytes ready to read
  uint32_t outQueue = 0;  // bytes written and not yet sent
};

// Both queues hold this many bytes, as the ports were opened with.
constexpr uint32_t kPortQueueSize = 16384;

// The bit rate of a stored baud value: the three rates above 0xFFFF were
// stored as codes.
constexpr uint32_t BaudFromStored(uint32_t stored) {
  switch (stored) {
    case 0xFF1F:
      return 56000;
    case 0xFF23:
      return 128000;
    case 0xFF27:
      return 256000;
    default:
      return stored;
  }
}

}  // namespace corvil::platform
