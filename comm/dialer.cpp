#include "comm/dialer.h"

#include <algorithm>
#include <string>

#include "comm/dial_number.h"
#include "comm/line_signals.h"
#include "comm/minitel_leave.h"
#include "resources/ids.h"

namespace corvil::comm {
namespace {

using namespace std::string_view_literals;

// Minitel commands.
constexpr auto kVideotexMode = "\x1B[?{"sv;     // CSI ? {: back from the 80-column mode
constexpr auto kDisconnect = "\x1B\x39\x67"sv;  // PRO1 g: the line is released
constexpr auto kConnect = "\x1B\x39\x68"sv;     // PRO1 h: the line is taken
constexpr auto kReset = "\x1B\x39\x7F"sv;       // PRO1 DEL
constexpr auto kEsc9W = "\x1B\x39\x57"sv;
constexpr auto kEsc9S = "\x1B\x39\x53"sv;
constexpr auto kDialCommand = "\x1B\x3B\x61\x5C\x53"sv;  // ESC ; a \ S, then the number
constexpr auto kStatusRow = "\x1F\x30\x30\x18"sv;        // US 0 0 (the status row), CAN

// The pulse buffers: a command followed by zero bytes, whose count sets how
// long the line stays open or closed in one pulse (one character time each).
constexpr size_t kPulseBuffer = 20;

std::string PulseBuffer(std::string_view command) {
  std::string buf(command);
  buf.resize(kPulseBuffer, '\0');
  return buf;
}

size_t PulseLength(int length) {
  return static_cast<size_t>(std::clamp(length, kPulseMin, kPulseMax));
}

}  // namespace

DialResult Dialer::DialServer(const ModemSettings& s) {
  if (!s.call_server || s.phone_number.empty()) return DialResult::NotWanted;
  if (dialing_) return DialResult::Busy;

  host_.GreyBusyCommands();
  host_.ClearScreenForDialing();
  const std::string part = DialingPart(s.phone_number);

  dialing_ = true;
  stop_ = false;
  cancel_at_start_ = host_.CancelRequested();
  bool complete = true;
  switch (s.type) {
    case modem::Hayes:
      complete = DialHayes(s, part);
      break;
    case modem::Minitel2:
      complete = DialMinitel2(part);
      break;
    case modem::Minitel1:
      complete = DialMinitel1(s, part);
      break;
    default:
      break;  // a direct cable has nothing to dial
  }
  host_.EnableBusyCommands();
  dialing_ = false;
  stop_ = false;
  return complete ? DialResult::Done : DialResult::Stopped;
}

bool Dialer::DialHayes(const ModemSettings& s, std::string_view part) {
  if (s.prefix.empty()) return true;
  const char end = static_cast<char>(NormalizeEndChar(s.end_char));
  DropDtr(host_, kHangUpDtrTenths);
  if (StopRequested()) return false;
  host_.WriteByte(end);
  for (size_t i = 0; i < s.init.size(); ++i) {
    if (s.init[i].empty()) continue;
    Send(s.init[i]);
    host_.WriteByte(end);
    const int wait = i == 0 ? std::max<int>(s.wait_init1, kMinWaitInit1) : kMinWaitInit1;
    if (!WaitQuiet(wait, true)) return false;
  }
  Send(s.prefix);
  Send(part);
  host_.WriteByte(end);
  return true;
}

bool Dialer::DialMinitel2(std::string_view part) {
  const struct {
    std::string_view bytes;
    int wait;
  } steps[] = {{kVideotexMode, 1}, {kReset, 1}, {kDisconnect, 1}, {kEsc9W, 8}, {kEsc9S, 8}};
  for (const auto& step : steps) {
    Send(step.bytes);
    if (!WaitQuiet(step.wait, true)) return false;
  }
  Send(kDialCommand);
  Send(part);
  if (!WaitQuiet(1, true)) return false;
  Send(kConnect);
  return WaitQuiet(1, true);
}

bool Dialer::DialMinitel1(const ModemSettings& s, std::string_view part) {
  const std::string hang_up = PulseBuffer(kDisconnect);
  const std::string pick_up = PulseBuffer(kConnect);
  const std::string_view open(hang_up.data(), PulseLength(s.hangup_length));
  const std::string_view closed(pick_up.data(), PulseLength(s.pickup_length));
  const size_t command = kDisconnect.size();

  host_.WriteBytes(std::string_view(hang_up).substr(0, command));
  if (!WaitQuiet(20, false)) return false;
  Send(kVideotexMode);
  Send(kReset);

  // The number on the Minitel's status row while it is dialed.
  Send(kStatusRow);
  if (const std::string label = host_.Text(str::NumberCalled); !label.empty())
    host_.WriteBytes(label);
  if (!part.empty()) host_.WriteBytes(part);
  host_.WriteByte('\n');

  host_.WriteBytes(std::string_view(pick_up).substr(0, command));
  if (!WaitQuiet(20, false)) return false;
  for (const char c : part) {
    if (c == '~') {
      if (!WaitQuiet(5, false)) return false;
    } else if (c == ',') {
      if (!WaitQuiet(20, false)) return false;
    } else if (c >= '0' && c <= '9') {
      const int pulses = c == '0' ? 10 : c - '0';
      for (int i = 0; i < pulses; ++i) {
        host_.WriteBytes(open);
        host_.WriteBytes(closed);
      }
      if (!WaitQuiet(8, false)) return false;
    }
  }
  return true;
}

void Dialer::HangUp(int modem_type) {
  if (dialing_) stop_ = true;
  switch (modem_type) {
    case modem::Hayes:
      DropDtr(host_, kHangUpDtrTenths);
      break;
    case modem::Minitel1:
    case modem::Minitel2:
      Send(MinitelLeaveSequence(modem_type, host_.ScreenMode()));
      break;
    default:
      break;
  }
}

void Dialer::ServerHangUp(int modem_type, bool replaying) {
  if (modem_type == modem::Hayes && !replaying) DropDtr(host_, kHangUpDtrTenths);
}

bool Dialer::WaitQuiet(int tenths, bool show) {
  const int64_t limit = host_.NowMs() + int64_t{tenths} * 100 + kQuietWaitSlackMs;
  while (!StopRequested()) {
    const int byte = host_.NextByte(tenths);
    if (byte < 0) break;
    if (show && byte != 0) host_.ShowReceivedByte(static_cast<uint8_t>(byte));
    if (host_.NowMs() >= limit) break;  // a line that never goes quiet
  }
  return !StopRequested();
}

bool Dialer::StopRequested() {
  return stop_ || host_.Quitting() || (!cancel_at_start_ && host_.CancelRequested());
}

void Dialer::Send(std::string_view bytes) {
  for (const char c : bytes) host_.WriteByte(static_cast<uint8_t>(c));
}

}  // namespace corvil::comm
