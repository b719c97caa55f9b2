// What it takes to end a Kermit transfer for a worker that can no longer
// do it: the framing, the sequence number and the block check of the last
// packet the worker sent, read from the bytes it wrote to the line. The
// far end takes an error packet only with those, and without one it waits
// through its whole retry budget.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "workers/kermit/packet.h"

namespace corvil::transfer {

class KermitCancel {
 public:
  // A new transfer: nothing sent yet.
  void Reset() { *this = KermitCancel(); }
  // Every byte the worker wrote, in order, in pieces of any size.
  void Feed(const std::uint8_t* bytes, std::size_t n);

  // The error packets carrying `text` (printable ASCII without Kermit
  // prefix characters) that the far end takes: with the sequence number of
  // the worker's last packet and with the next one, as the answer to that
  // packet may already be on its way. In the block check of the last
  // packet; after the parameter exchange, also in the check the worker
  // proposed there, since the two sides switch to it after the exchange.
  std::string ErrorPackets(std::string_view text) const;

  bool SawPacket() const { return seen_; }
  int LastSeq() const { return seq_; }
  int LastCheckType() const { return checkType_; }

 private:
  void Take(std::uint8_t byte);
  void Complete();

  // The packet being read: from its mark to the end of its block check.
  enum class Step { Idle, Length, Body } step_ = Step::Idle;
  std::string body_;      // LEN through the block check
  std::size_t need_ = 0;  // bytes of body_ when the packet is whole
  std::uint8_t mark_ = 0, padChar_ = 0;
  int padCount_ = 0;
  // The run of equal control bytes being read, and the one before it.
  std::uint8_t control_ = 0, previous_ = 0;
  int controlRun_ = 0, previousRun_ = 0;
  bool eolNext_ = false;  // the byte after a whole packet ends its line

  // The last whole packet.
  bool seen_ = false;
  kermit::Framing framing_;
  int seq_ = 0;
  int checkType_ = 1;
  bool initExchange_ = false;
  int proposedCheck_ = 1;
};

}  // namespace corvil::transfer
