// libFuzzer entry for Kermit. The first input byte chooses what reads the
// rest: bit 0 clear, the packet reader alone, packet after packet (or, with
// bit 6, the rest as file bytes sent in packets and read back); set, a
// whole receive into the work directory from a sender that sends the rest.
// Bits 1-2 are the block check (1 + value modulo 3), bit 3 a line of 7
// bits, bit 4 the repeat prefix, bit 5 long packets.
//
// Checked: a packet read has a sequence number below 64 and at most the
// longest data field, which decodes to no more bytes than its repeat counts
// allow; bytes encoded, framed, read and decoded come back as they were
// under every check and prefix; a receive ends once the input is spent,
// logs its first and last lines, and writes one file at most, in the work
// directory.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/fuzz_support.h"
#include "workers/kermit/data_encoding.h"
#include "workers/kermit/packet.h"
#include "workers/kermit/transfer.h"

namespace {

using corvil::fuzz::Fail;
namespace km = corvil::kermit;

struct Choice {
  int checkType;
  bool sevenBit, repeat, longPackets;
};

km::Prefixes PrefixesOf(const Choice& c) {
  km::Prefixes p;
  p.eightBit = c.sevenBit ? '&' : 0;
  p.repeat = c.repeat ? '~' : 0;
  return p;
}

void ReadPackets(corvil::fuzz::FuzzLink& link, const Choice& c, size_t size) {
  km::PacketReader reader(link, c.sevenBit);
  const km::Prefixes prefixes = PrefixesOf(c);
  km::Packet p;
  std::string failure;
  for (size_t packets = 0;; ++packets) {
    const km::ReadResult r = reader.Read(0x01, c.checkType, 5, p, failure);
    if (r == km::ReadResult::TimeOut || r == km::ReadResult::Cancelled) return;
    if (packets > size) Fail("more packets than bytes");
    if (r == km::ReadResult::BadCheck) {
      if (failure.size() < 2 || failure.compare(failure.size() - 2, 2, "\r\n") != 0)
        Fail("a check failure without its log line: " + failure);
      continue;
    }
    if (p.seq < 0 || p.seq > 63) Fail("sequence number " + std::to_string(p.seq));
    if (p.data.size() > km::kMaxLongLength)
      Fail("a data field of " + std::to_string(p.data.size()));
    for (char ch : p.data)
      if (ch == 0x01) Fail("the mark inside a packet");
    std::vector<std::uint8_t> bytes;
    km::DecodeData(prefixes, p.data, bytes);
    if (bytes.size() > p.data.size() * 43) Fail("more bytes than the repeat counts give");
  }
}

void RoundTrip(const std::uint8_t* data, size_t size, const Choice& c) {
  const km::Prefixes prefixes = PrefixesOf(c);
  const size_t room = c.longPackets ? 1000 : 90;
  km::Framing framing;
  std::string line;
  std::vector<std::string> fields;
  for (size_t at = 0; at < size;) {
    std::string field;
    const size_t took = km::EncodeData(prefixes, data + at, size - at, room, field);
    if (took == 0 || took > size - at)
      Fail("an encoding that took " + std::to_string(took) + " bytes");
    if (field.size() > room) Fail("a field past its room");
    at += took;
    line += km::BuildPacket(framing, c.checkType, static_cast<int>(fields.size()), 'D', field);
    fields.push_back(field);
  }
  static const corvil::fuzz::Sandbox box("kermit-fuzz-trip");
  corvil::fuzz::FuzzLink link(reinterpret_cast<const std::uint8_t*>(line.data()), line.size(),
                              box.work().string());
  km::PacketReader reader(link, c.sevenBit);
  std::vector<std::uint8_t> back;
  for (size_t i = 0; i < fields.size(); ++i) {
    km::Packet p;
    std::string failure;
    if (reader.Read(0x01, c.checkType, 5, p, failure) != km::ReadResult::Ok)
      Fail("a packet built is not read back: " + failure);
    if (p.seq != static_cast<int>(i % 64) || p.type != 'D' || p.data != fields[i])
      Fail("a packet read back differs from the one built");
    km::DecodeData(prefixes, p.data, back);
  }
  if (back != std::vector<std::uint8_t>(data, data + size))
    Fail("bytes encoded do not decode as they were");
}

void CheckReceive(const std::string& log, const std::string& work) {
  if (log.rfind("Download Kermit started at ", 0) != 0) Fail("log without its first line: " + log);
  const size_t last = log.rfind("\r\n", log.size() - 3);
  const std::string end = log.substr(last == std::string::npos ? 0 : last + 2);
  if (end.rfind("Download Kermit ended at ", 0) != 0 &&
      end.rfind("Download Kermit aborted at ", 0) != 0)
    Fail("log without its end line: " + log);
  corvil::fuzz::CheckLoggedPaths(log, "Receiving file ", work);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const corvil::fuzz::Sandbox box("kermit-fuzz");
  const Choice c{1 + (data[0] >> 1 & 3) % 3, (data[0] & 8) != 0, (data[0] & 0x10) != 0,
                 (data[0] & 0x20) != 0};
  if (!(data[0] & 1)) {
    if (data[0] & 0x40) {
      RoundTrip(data + 1, size - 1, c);
      return 0;
    }
    corvil::fuzz::FuzzLink link(data + 1, size - 1, box.work().string());
    ReadPackets(link, c, size);
    return 0;
  }
  corvil::fuzz::FuzzLink link(data + 1, size - 1, box.work().string());
  km::ParameterSet set;
  set.checkType = c.checkType;
  set.maxSize = c.longPackets ? 1000 : 80;
  set.repeat = c.repeat ? '~' : 0;
  km::ReceiveFile(link, set, !c.sevenBit);
  CheckReceive(link.log, box.work().string());
  box.CheckAndEmpty();
  return 0;
}
