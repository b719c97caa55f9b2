// How DAX carries file bytes in a line: the two 7-bit encodings, dbin8
// escaping for 8-bit lines, the compression of level 5 and above ('C' runs
// or '-' as is) and the older cdecode run-length format. Encoders append to
// `out`; decoders append at most `max` bytes and say whether the text was
// well formed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvil::dax {

using Bytes = std::vector<std::uint8_t>;

// Levels 0 and 1: 3 bytes in 4 characters from 0x20 to 0x5F.
void Encode6Bit(const std::uint8_t* in, std::size_t n, std::string& out);
bool Decode6Bit(std::string_view text, std::size_t max, Bytes& out);

// Levels 2 and above: 4 bytes in 5 characters from 0x20 to 0x7F.
void Encode5For4(const std::uint8_t* in, std::size_t n, std::string& out);
bool Decode5For4(std::string_view text, std::size_t max, Bytes& out);

// The escape byte of a block: its rarest value from 1 to 255 (the smallest
// on a tie), 0x01 in place of LF or CR.
std::uint8_t ChooseEscape(const std::uint8_t* in, std::size_t n);

// 8-bit lines: the escape byte, then the block with NUL, LF, CR and the
// escape byte itself escaped.
void Dbin8Encode(const std::uint8_t* in, std::size_t n, std::string& out);
struct Dbin8Fault {
  std::uint8_t escape = 0;
  std::size_t index = 0;  // of the character that follows an escape
  std::uint8_t character = 0;
};
bool Dbin8Decode(std::string_view text, std::size_t max, Bytes& out, Dbin8Fault& fault);

// The longest run method 'C' writes as one group.
constexpr std::size_t kMaxRun = 251;
// Level 5 and above: the method byte, then the block.
void Compress(const std::uint8_t* in, std::size_t n, Bytes& out);
// False for a method byte other than 'C' or '-' (or none).
bool Expand(const std::uint8_t* in, std::size_t n, std::size_t max, Bytes& out);

// Levels below 5 with compression: 0xBB, count low, count high, byte.
bool CDecode(const std::uint8_t* in, std::size_t n, std::size_t max, Bytes& out);

}  // namespace corvil::dax
