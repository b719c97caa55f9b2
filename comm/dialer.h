// Calling a server and hanging up, for each kind of line equipment: a
// Hayes modem with its command strings, a Minitel 2 with its own dialing
// command, a Minitel 1 or 1B by emulated pulse dialing, a direct cable that
// never dials. The dialer owns the dialing flag; it runs inside the caller's
// command handling and serves the message loop only in its waits.
#pragma once

#include <string_view>

#include "comm/dial_host.h"
#include "comm/modem_settings.h"

namespace corvil::comm {

enum class DialResult {
  NotWanted,  // the entry asks for no call, or has no number
  Busy,       // a call is already being dialed
  Done,       // the whole sequence was sent
  Stopped,    // a quit, a cancel or a hang-up came during the sequence
};

// No wait of the dialing sequences lasts longer than its quiet period plus
// this, even on a line that never goes quiet.
constexpr int kQuietWaitSlackMs = 10000;

class Dialer {
 public:
  explicit Dialer(DialHost& host) : host_(host) {}

  // Dials the number of `s` with the sequence of its modem type, when the
  // entry wants a call and has a number.
  DialResult DialServer(const ModemSettings& s);

  // The hang-up command. During dialing it also stops the sequence.
  void HangUp(int modem_type);

  // The server asked the line to be dropped (ESC 9 g received): a Hayes
  // modem is hung up, unless the bytes come from a capture being replayed.
  void ServerHangUp(int modem_type, bool replaying);

  bool dialing() const { return dialing_; }

 private:
  bool DialHayes(const ModemSettings& s, std::string_view part);
  bool DialMinitel2(std::string_view part);
  bool DialMinitel1(const ModemSettings& s, std::string_view part);

  // Reads until the line has been quiet for `tenths`, showing or discarding
  // what arrives; false when the sequence must stop.
  bool WaitQuiet(int tenths, bool show);
  bool StopRequested();
  void Send(std::string_view bytes);  // one write per byte

  DialHost& host_;
  bool dialing_ = false;
  bool stop_ = false;
  bool cancel_at_start_ = false;
};

}  // namespace corvil::comm
