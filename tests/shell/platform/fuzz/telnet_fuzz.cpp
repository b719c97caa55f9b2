// libFuzzer entry for the telnet codec. The first input byte says whether
// the peer is taken not to read (bit 0: the codec is congested) and, in its
// other bits, how the rest is cut into the pieces that reach Decode; the rest
// is what the peer sends.
//
// Checked: the data do not depend on how the stream is cut; every answer is
// IAC, a verb and an option, at most one for each request, and while
// congested at most one for each option; the data encoded by one codec are
// decoded by another as they were.
#include <cstdint>
#include <vector>

#include "shell/platform/telnet_codec.h"
#include "tests/support/fuzz_support.h"

namespace {

using corvil::fuzz::Fail;
using corvil::platform::TelnetCodec;
using Bytes = std::vector<uint8_t>;

constexpr uint8_t kIac = 255, kWill = 251, kDont = 254;

void CheckAnswers(const Bytes& reply, size_t requests, bool congested) {
  if (reply.size() % 3 != 0) Fail("an answer cut short");
  for (size_t i = 0; i < reply.size(); i += 3)
    if (reply[i] != kIac || reply[i + 1] < kWill || reply[i + 1] > kDont)
      Fail("an answer that is not a negotiation");
  if (reply.size() / 3 > requests) Fail("more answers than requests");
  if (congested && reply.size() / 3 > 256)
    Fail("more answers than options while the peer does not read");
}

size_t Requests(const uint8_t* in, size_t n) {
  size_t count = 0;
  for (size_t i = 0; i + 1 < n; ++i)
    if (in[i] == kIac && in[i + 1] >= kWill && in[i + 1] <= kDont) ++count;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool congested = data[0] & 1;
  const size_t piece = 1 + (data[0] >> 1);
  const uint8_t* in = data + 1;
  const size_t n = size - 1;

  TelnetCodec whole;
  Bytes data_whole, reply_whole;
  whole.Greeting();
  whole.Decode(in, n, data_whole, reply_whole, congested);
  CheckAnswers(reply_whole, Requests(in, n), congested);

  TelnetCodec cut;
  Bytes data_cut, reply_cut;
  cut.Greeting();
  for (size_t at = 0; at < n; at += piece) {
    Bytes reply;
    cut.Decode(in + at, at + piece < n ? piece : n - at, data_cut, reply, congested);
    reply_cut.insert(reply_cut.end(), reply.begin(), reply.end());
  }
  if (data_cut != data_whole) Fail("the data depend on how the stream is cut");
  if (!congested && reply_cut != reply_whole) Fail("the answers depend on how the stream is cut");
  if (cut.binary_in() != whole.binary_in() || cut.binary_out() != whole.binary_out())
    Fail("the options depend on how the stream is cut");

  // What one side encodes the other decodes as it was, in text mode.
  TelnetCodec sender, receiver;
  Bytes wire, back, reply;
  sender.Encode(in, n, wire);
  receiver.Decode(wire.data(), wire.size(), back, reply);
  if (back != Bytes(in, in + n) || !reply.empty()) Fail("encoded data do not decode as they were");
  return 0;
}
