// What the modem code needs from the program that owns the serial line: the
// port primitives, the line signals, the program's stop requests and the
// clock. Waits run the program's message loop inside them, so the window
// stays alive and received bytes keep reaching the receive ring.
#pragma once

#include <cstdint>
#include <string_view>

namespace corvil::comm {

// The part of a line that the signalling sequences need: the modem-control
// lines and a wait that keeps the program running.
class SignalLine {
 public:
  virtual ~SignalLine() = default;

  // The modem-control lines. On lines that have none (a pseudo-terminal, a
  // socket) these do nothing and the carrier reads present.
  virtual void SetDtr(bool on) = 0;
  virtual void SetBreak(bool on) = 0;
  virtual bool CarrierDetect() = 0;

  // `tenths` tenths of a second of message loop and port reading; ends early
  // when the program is quitting.
  virtual void Wait(int tenths) = 0;
};

class LinePort : public SignalLine {
 public:
  // One write to the port per byte; nothing is sent during a capture replay.
  virtual void WriteByte(uint8_t byte) = 0;
  // The bytes in one write to the port.
  virtual void WriteBytes(std::string_view bytes) = 0;

  // The next received byte (0 to 255), or -1 when none came within `tenths`
  // tenths of a second (0: no time-out), or at once when the program is
  // quitting and nothing is waiting.
  virtual int NextByte(int tenths) = 0;

  // The quit message has arrived: every wait ends.
  virtual bool Quitting() = 0;
  // The program-wide cancel flag (set by the close request, among others).
  virtual bool CancelRequested() = 0;

  // The system's millisecond clock.
  virtual int64_t NowMs() = 0;
};

}  // namespace corvil::comm
