// A line for dialing tests: it records every write and signal with the time
// of a fake clock, delivers scripted received bytes at their times, and takes
// no real time (a wait moves the clock).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "comm/dial_host.h"

namespace corvil::comm::testing {

class TestLine : public DialHost {
 public:
  // Bytes `bytes` arrive at `at_ms`, one after the other.
  void Receive(int64_t at_ms, std::string_view bytes);
  // A byte every `every_ms` from `from_ms` on, for ever.
  void Stream(int64_t from_ms, int64_t every_ms, uint8_t byte);
  // Called at each NextByte and Wait with the clock as it is then.
  std::function<void(int64_t now)> on_wait;

  // What was sent and done, one line per event: "@TIME w BYTES" for bytes
  // written one by one (consecutive ones at the same time joined), "@TIME b
  // BYTES" for one block, "@TIME dtr 0|1", "@TIME break 0|1". Bytes print as
  // themselves when printable, as <HH> otherwise; a run of NULs as <00*N>.
  std::vector<std::string> trace;
  std::string shown;  // bytes given to the decoder

  int64_t now = 0;
  bool quitting = false;
  bool cancel = false;
  bool carrier = true;
  int screen_mode = 140;
  int greyed = 0;   // GreyBusyCommands calls minus EnableBusyCommands calls
  int cleared = 0;  // ClearScreenForDialing calls
  std::map<int, std::string> strings;

  static std::string Printable(std::string_view bytes);

  // LinePort
  void WriteByte(uint8_t byte) override;
  void WriteBytes(std::string_view bytes) override;
  int NextByte(int tenths) override;
  void Wait(int tenths) override;
  void SetDtr(bool on) override { Event("dtr " + std::to_string(on)); }
  void SetBreak(bool on) override { Event("break " + std::to_string(on)); }
  bool CarrierDetect() override { return carrier; }
  bool Quitting() override { return quitting; }
  bool CancelRequested() override { return cancel; }
  int64_t NowMs() override { return now; }

  // DialHost
  void ShowReceivedByte(uint8_t byte) override { shown.push_back(static_cast<char>(byte)); }
  void ClearScreenForDialing() override { ++cleared; }
  void GreyBusyCommands() override { ++greyed; }
  void EnableBusyCommands() override { --greyed; }
  int ScreenMode() override { return screen_mode; }
  std::string Text(int id) override;

 private:
  void Event(std::string what);
  // The next received byte due at or before `deadline`, or -1.
  int Take(int64_t deadline);

  std::deque<std::pair<int64_t, uint8_t>> pending_;
  int64_t stream_next_ = -1, stream_every_ = 0;
  uint8_t stream_byte_ = 0;
  bool last_was_byte_ = false;
};

}  // namespace corvil::comm::testing
