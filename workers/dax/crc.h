// The check values of DAX: the CRC-16 that protects every line, and the
// file CRC-32 by which a server tells whether a directory listing held
// locally is current.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvil::dax {

// Polynomial 0x1021, initial value 0, most significant bit first, no final
// XOR. Feed `crc` back to go on.
std::uint16_t Crc16(const std::uint8_t* data, std::size_t n, std::uint16_t crc = 0);
std::uint16_t Crc16(std::string_view text);
std::uint16_t Crc16Byte(std::uint16_t crc, std::uint8_t byte);
// The CRC a sender writes behind a text: 0 for a text shorter than 4.
std::uint16_t SentCrc16(std::string_view text);

// Reflected polynomial 0xEDB88320, initial value 0, no final inversion.
std::uint32_t FileCrc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0);
// The CRC-32 of a whole file as 8 lowercase hexadecimal digits, most
// significant byte first; "00000000" when it cannot be read.
std::string FileCrc32Text(const std::string& path);

}  // namespace corvil::dax
