// libFuzzer entry for the simple line protocol. The first input byte
// chooses what reads the rest: bit 0 clear, the packet reader alone, packet
// after packet; set, a whole download into the work directory.
//
// Checked: each packet read holds LEN data characters, at most 90, and no
// FF; its data decode to 3 bytes for every 4 characters; a download ends
// once the input is spent, logs its first and last lines, and writes one
// file at most, in the work directory.
#include <cstdint>
#include <string>

#include "tests/support/fuzz_support.h"
#include "workers/lineproto/line_packet.h"
#include "workers/lineproto/line_receive.h"

namespace {

using corvil::fuzz::Fail;
namespace lp = corvil::lineproto;

void CheckPacket(const lp::Packet& p) {
  const int length = static_cast<unsigned char>(p.lenChar) - 32;
  if (length < 0 || length > lp::kMaxDataLength || static_cast<int>(p.data.size()) != length)
    Fail("a packet of " + std::to_string(p.data.size()) + " data characters, LEN " +
         std::to_string(length));
  for (char c : p.data + p.seqChar + p.type + p.check)
    if (c == static_cast<char>(lp::kPacketStart)) Fail("FF inside a packet");
  const size_t n = p.data.size();
  const size_t bytes = n / 4 * 3 + (n % 4 > 1 ? n % 4 - 1 : 0);
  if (lp::DecodeData(p.data).size() != bytes) Fail("data of the wrong length");
  if (lp::DecodeText(p.data).size() > bytes) Fail("text longer than the data");
  const bool matches = lp::Checksum(p.lenChar, p.seqChar, p.type, p.data) + 32 ==
                       static_cast<unsigned char>(p.check);
  if (matches != lp::ChecksumMatches(p)) Fail("checksum verdicts differ");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const corvil::fuzz::Sandbox box("lineproto-fuzz");
  corvil::fuzz::FuzzLink link(data + 1, size - 1, box.work().string());
  if (!(data[0] & 1)) {
    lp::Packet p;
    for (int packets = 0; lp::ReadPacket(link, p, 10); ++packets) {
      CheckPacket(p);
      if (packets > static_cast<int>(size)) Fail("more packets than bytes");
    }
    return 0;
  }
  lp::ReceiveFile(link);
  if (link.log.rfind("Download started at ", 0) != 0)
    Fail("log without its first line: " + link.log);
  if (link.log.find("Download ended at ") == std::string::npos &&
      link.log.find("Download aborted at ") == std::string::npos)
    Fail("log without its end line: " + link.log);
  const std::string label = "Receiving file ";
  const size_t at = link.log.find(label);
  if (at != std::string::npos) {
    const std::string path =
        link.log.substr(at + label.size(), link.log.find("\r\n", at) - at - label.size());
    const std::string work = box.work().string() + "/";
    if (path.compare(0, work.size(), work) != 0 || path.find('/', work.size()) != std::string::npos)
      Fail("a file received outside the work directory: " + path);
  }
  box.CheckAndEmpty();
  return 0;
}
