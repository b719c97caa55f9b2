// The two check sums of the X/Y/ZModem family.
#pragma once

#include <cstddef>
#include <cstdint>

namespace corvil::xyzmodem {

// CRC-16 of XModem (polynomial 0x1021, initial value 0, no final XOR), the one
// ZModem uses for hex and 16-bit binary headers too. Feed `crc` back to go on.
std::uint16_t crc16(const std::uint8_t* data, std::size_t n, std::uint16_t crc = 0);
std::uint16_t crc16Byte(std::uint16_t crc, std::uint8_t byte);

// CRC-32 of ZModem (reflected 0xEDB88320). The running value starts at
// 0xFFFFFFFF and is complemented when sent; run over data and the complemented
// CRC, it leaves kCrc32Residue.
constexpr std::uint32_t kCrc32Start = 0xFFFFFFFFu;
constexpr std::uint32_t kCrc32Residue = 0xDEBB20E3u;
std::uint32_t crc32Update(std::uint32_t crc, const std::uint8_t* data, std::size_t n);
std::uint32_t crc32Byte(std::uint32_t crc, std::uint8_t byte);

// The arithmetic checksum of XModem: the sum of the bytes, modulo 256.
std::uint8_t checksum8(const std::uint8_t* data, std::size_t n);

}  // namespace corvil::xyzmodem
