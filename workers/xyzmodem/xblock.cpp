#include "workers/xyzmodem/xblock.h"

#include <algorithm>

#include "workers/xyzmodem/crc.h"

namespace corvil::xyzmodem::x {

std::vector<std::uint8_t> makeBlock(std::uint8_t number, const std::uint8_t* data, std::size_t n,
                                    std::size_t size, bool crc, std::uint8_t pad) {
  std::vector<std::uint8_t> out;
  out.reserve(size + 5);
  out.push_back(size == 1024 ? STX : SOH);
  out.push_back(number);
  out.push_back(static_cast<std::uint8_t>(~number));
  out.insert(out.end(), data, data + std::min(n, size));
  out.resize(3 + size, pad);
  if (crc) {
    std::uint16_t c = crc16(out.data() + 3, size);
    out.push_back(static_cast<std::uint8_t>(c >> 8));
    out.push_back(static_cast<std::uint8_t>(c));
  } else {
    out.push_back(checksum8(out.data() + 3, size));
  }
  return out;
}

ReadResult readBlock(Channel& ch, int firstTenths, bool crc, Block& block) {
  auto fail = [](int c) {
    return ReadResult{c == Channel::kAborted ? Read::Aborted : Read::Timeout};
  };
  int c = ch.get(firstTenths);
  if (c < 0) return fail(c);
  if (c == CAN) {
    c = ch.get(firstTenths);
    if (c < 0) return fail(c);
    if (c == CAN) return {Read::Cancelled};
    if (c == EOT) return {Read::BadHeader, c};
  }
  if (c == EOT) return {Read::Eot};
  if (c != SOH && c != STX) return {Read::BadHeader, c};
  std::size_t size = c == STX ? 1024 : 128;
  int number = ch.get(1);
  if (number < 0) return fail(number);
  int complement = ch.get(1);
  if (complement < 0) return fail(complement);
  block.data.resize(size + (crc ? 2 : 1));
  for (std::uint8_t& byte : block.data) {
    int d = ch.get(1);
    if (d < 0) return fail(d);
    byte = static_cast<std::uint8_t>(d);
  }
  if (number + complement != 255) return {Read::Garbled, number, complement};
  if (crc) {
    std::uint16_t rem = crc16(block.data.data(), size + 2);
    if (rem) return {Read::BadCrc, rem};
  } else if (checksum8(block.data.data(), size) != block.data[size]) {
    return {Read::BadChecksum};
  }
  block.data.resize(size);
  block.number = number;
  return {Read::Ok};
}

}  // namespace corvil::xyzmodem::x
