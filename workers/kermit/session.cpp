#include "workers/kermit/session.h"

#include <algorithm>
#include <cstdio>

namespace corvil::kermit {
namespace {

// How long a cancel waits for the other side's packet, in tenths.
constexpr int kQuietTicks = 10;

}  // namespace

Session::Session(worker::EngineLink& link, const ParameterSet& set, bool eightBitLine)
    : link_(link), set_(set), eightBitLine_(eightBitLine), reader_(link, !eightBitLine) {
  // Until the send-init exchange is over: type 1 and no prefix but the quote.
  agreement_.checkType = 1;
  agreement_.sendLength = std::min(set.maxSize, kMaxShortLength);
  agreement_.sending = Prefixes{set.quote, 0, 0};
  agreement_.receiving = Prefixes{'#', 0, 0};
  agreement_.framing = Framing{set.mark, set.eol, set.padChar, set.padCount};
}

void Session::Agreed(const Agreement& agreement) { agreement_ = agreement; }

void Session::Send(int seq, char type, std::string_view data) {
  lastSeq_ = seq;
  const std::string packet = BuildPacket(agreement_.framing, agreement_.checkType, seq, type, data);
  if (type != 'N') last_ = packet;
  link_.sendBytes(reinterpret_cast<const std::uint8_t*>(packet.data()), packet.size());
}

void Session::Resend() {
  link_.sendBytes(reinterpret_cast<const std::uint8_t*>(last_.data()), last_.size());
}

Session::Got Session::Read(Packet& packet) {
  std::string failure;
  switch (reader_.Read(set_.mark, agreement_.checkType, set_.timeout, packet, failure)) {
    case ReadResult::Ok:
      if (packet.type == 'E') {
        // The other side ends the transfer: its reason goes to the log.
        std::vector<std::uint8_t> text;
        Decode(packet.data, text);
        Log("Remote error: " + std::string(text.begin(), text.end()) + "\r\n");
      }
      return Got::Packet;
    case ReadResult::TimeOut: {
      char line[48];
      std::snprintf(line, sizeof line, "Time out (%d sec.)\r\n", set_.timeout);
      Log(line);
      return Got::Failed;
    }
    case ReadResult::BadCheck:
      Log(failure);
      return Got::Failed;
    case ReadResult::Cancelled:
      break;
  }
  Log("User abort\r\n");
  userAborted_ = true;
  AwaitQuietLine();
  SendError("USER ABORT");
  return Got::Aborted;
}

void Session::AwaitQuietLine() {
  bool heard = false;
  for (int tick = 0; tick < kQuietTicks; ++tick) {
    const std::size_t n = reader_.DropWaiting();
    if (n == 0 && heard) return;
    heard = heard || n > 0;
    link_.pauseTenths(1);
  }
}

void Session::SendError(std::string_view text) {
  std::string field;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  EncodeData(agreement_.sending, bytes, text.size(), text.size() * 2 + 5, field);
  // The other side takes an error packet only with the sequence number it
  // waits for: that of our last packet, or the next one when the answer to
  // it is already on its way. It gets both.
  const int last = lastSeq_;
  Send(last, 'E', field);
  Send((last + 1) % 64, 'E', field);
}

void Session::Decode(std::string_view field, std::vector<std::uint8_t>& out) const {
  DecodeData(agreement_.receiving, field, out);
}

}  // namespace corvil::kermit
