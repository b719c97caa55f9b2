// What the two directions of a Kermit transfer share: framing and sending
// packets with the check in use, reading them with the log lines of
// time-outs and bad checks, the user's cancel, and the error packet.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "workers/engine/engine_link.h"
#include "workers/kermit/packet.h"
#include "workers/kermit/parameters.h"

namespace corvil::kermit {

// Each packet is sent at most 6 times (5 retries).
constexpr int kRetryLimit = 5;

class Session {
 public:
  Session(worker::EngineLink& link, const ParameterSet& set, bool eightBitLine);

  worker::EngineLink& link() { return link_; }
  const ParameterSet& set() const { return set_; }
  bool eightBitLine() const { return eightBitLine_; }
  const Agreement& agreement() const { return agreement_; }
  // From now on the packets use what both sides agreed on.
  void Agreed(const Agreement& agreement);

  void Log(const std::string& line) { link_.writeLog(line); }
  void Send(int seq, char type, std::string_view data);
  // The last packet sent, again, exactly as it went; a refusal ("N") does
  // not count, so that a receiver repeats its last answer.
  void Resend();

  enum class Got { Packet, Failed, Aborted };
  // The next packet. An error packet's text is logged. A time-out or a bad
  // check is logged and gives Failed;
  // the user's cancel is logged, answered with an "E" packet to the other
  // side, and gives Aborted.
  Got Read(Packet& packet);
  bool userAborted() const { return userAborted_; }

  // Tells the other side that the transfer ends here: "E" packets with the
  // sequence number of the last packet sent and with the next one.
  void SendError(std::string_view text);

  // The bytes a data field stands for, with the prefixes of the other side.
  void Decode(std::string_view field, std::vector<std::uint8_t>& out) const;

 private:
  // The other side empties its input before it sends a packet: an error
  // packet that came while it was about to send would be lost. The cancel
  // lets the packet on its way come in first (a second at most).
  void AwaitQuietLine();

  worker::EngineLink& link_;
  ParameterSet set_;
  bool eightBitLine_;
  Agreement agreement_;
  PacketReader reader_;
  std::string last_;
  int lastSeq_ = 0;
  bool userAborted_ = false;
};

}  // namespace corvil::kermit
