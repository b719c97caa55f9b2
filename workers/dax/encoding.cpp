/*
 * Converts blocks of bytes into characters a line can carry, and back. A block may first go
 * through Compress; the result is then escaped by Dbin8Encode or packed into 7-bit characters by
 * Encode6Bit or Encode5For4, and decoding takes the same steps in reverse. The two 7-bit encoders
 * fill their last group with zero bytes and record no length, so the caller must carry the true
 * length beside the text. Decoders stop once `max` bytes are out and check nothing behind that
 * point; after a failure `out` keeps what was decoded before it.
 */
#include "workers/dax/encoding.h"

#include <algorithm>
#include <array>

namespace corvil::dax {
namespace {

// A literal 0xBB has no short form in this format: it has to come as a run of one, BB 01 00 BB.
constexpr std::uint8_t kRunMark = 0xBB;

// Row k: the five base-3 digits of k, most significant first, as the high
// parts of the characters (digit d is (d + 1) << 5).
constexpr std::array<std::array<std::uint8_t, 5>, 128> MakeHighParts() {
  std::array<std::array<std::uint8_t, 5>, 128> t{};
  for (int k = 0; k < 128; ++k) {
    int v = k;
    for (int i = 4; i >= 0; --i) {
      // Adding 1 to the digit keeps every character at 0x20 or above, clear of the control
      // characters. Row 5 has the digits 0 0 0 1 2 and becomes 20 20 20 40 60.
      t[k][i] = static_cast<std::uint8_t>((v % 3 + 1) << 5);
      v /= 3;
    }
  }
  return t;
}
constexpr auto kHighParts = MakeHighParts();

// `max` is a size of the whole of `out`, not a count of new bytes; it lets a last group be cut in
// its middle.
void Put(Bytes& out, std::size_t max, std::uint8_t b) {
  if (out.size() < max) out.push_back(b);
}

}  // namespace

void Encode6Bit(const std::uint8_t* in, std::size_t n, std::string& out) {
  for (std::size_t i = 0; i < n; i += 3) {
    // Missing bytes count as 0, so a single FF still gives four characters: 5F 50 20 20.
    const std::uint8_t b0 = in[i], b1 = i + 1 < n ? in[i + 1] : 0, b2 = i + 2 < n ? in[i + 2] : 0;
    out += static_cast<char>((b0 >> 2) + 0x20);
    out += static_cast<char>((((b0 & 3) << 4) | (b1 >> 4)) + 0x20);
    out += static_cast<char>((((b1 & 0x0F) << 2) | (b2 >> 6)) + 0x20);
    out += static_cast<char>((b2 & 0x3F) + 0x20);
  }
}

bool Decode6Bit(std::string_view text, std::size_t max, Bytes& out) {
  const std::size_t start = out.size();
  // One to three characters left over at the end are ignored, not refused.
  for (std::size_t i = 0; i + 4 <= text.size() && out.size() - start < max; i += 4) {
    std::uint8_t v[4];
    for (int k = 0; k < 4; ++k) {
      const int c = static_cast<std::uint8_t>(text[i + k]) - 0x20;
      if (c < 0 || c > 0x3F) return false;
      v[k] = static_cast<std::uint8_t>(c);
    }
    const std::size_t limit = start + max;
    Put(out, limit, static_cast<std::uint8_t>(v[0] << 2 | v[1] >> 4));
    Put(out, limit, static_cast<std::uint8_t>((v[1] & 0x0F) << 4 | v[2] >> 2));
    Put(out, limit, static_cast<std::uint8_t>((v[2] & 3) << 6 | v[3]));
  }
  return true;
}

// Of the 32 bits of a group, 25 fill the low five bits of the five characters. The other seven,
// the low bits of b3, choose the row of high parts.
void Encode5For4(const std::uint8_t* in, std::size_t n, std::string& out) {
  for (std::size_t i = 0; i < n; i += 4) {
    const std::uint8_t b0 = in[i], b1 = i + 1 < n ? in[i + 1] : 0, b2 = i + 2 < n ? in[i + 2] : 0,
                       b3 = i + 3 < n ? in[i + 3] : 0;
    const auto& high = kHighParts[b3 & 0x7F];
    out += static_cast<char>(high[0] | (b0 >> 3));
    out += static_cast<char>(high[1] | ((b0 & 7) << 2) | (b1 >> 6));
    out += static_cast<char>(high[2] | ((b1 >> 1) & 0x1F));
    out += static_cast<char>(high[3] | ((b1 & 1) << 4) | (b2 >> 4));
    out += static_cast<char>(high[4] | ((b2 & 0x0F) << 1) | (b3 >> 7));
  }
}

bool Decode5For4(std::string_view text, std::size_t max, Bytes& out) {
  const std::size_t start = out.size(), limit = start + max;
  for (std::size_t i = 0; i + 5 <= text.size() && out.size() < limit; i += 5) {
    std::uint8_t c[5];
    int v = 0;
    for (int k = 0; k < 5; ++k) {
      c[k] = static_cast<std::uint8_t>(text[i + k]);
      const int digit = ((c[k] & 0x60) >> 5) - 1;
      // The test against 0x7F is needed as well: A0 has the same bits 5 and 6 as 20 and would pass
      // for digit 0.
      if (digit < 0 || c[k] > 0x7F) return false;
      v = v * 3 + digit;
    }
    // Five base-3 digits reach 242, but the encoder only writes rows up to 127.
    if (v > 127) return false;
    Put(out, limit, static_cast<std::uint8_t>((c[0] & 0x1F) << 3 | (c[1] & 0x1C) >> 2));
    Put(out, limit,
        static_cast<std::uint8_t>((c[1] & 3) << 6 | (c[2] & 0x1F) << 1 | (c[3] & 0x10) >> 4));
    Put(out, limit, static_cast<std::uint8_t>((c[3] & 0x0F) << 4 | (c[4] & 0x1E) >> 1));
    Put(out, limit, static_cast<std::uint8_t>((c[4] & 1) << 7 | v));
  }
  return true;
}

std::uint8_t ChooseEscape(const std::uint8_t* in, std::size_t n) {
  std::array<std::size_t, 256> count{};
  for (std::size_t i = 0; i < n; ++i) ++count[in[i]];
  std::uint8_t best = 1;
  // Value 0 is left out because Dbin8Encode puts the escape byte itself on the line, where NUL may
  // not appear. An empty block gives 1.
  for (int v = 2; v < 256; ++v)
    if (count[v] < count[best]) best = static_cast<std::uint8_t>(v);
  // 0x01 may be frequent in the block; that costs length only, since the escape byte is itself
  // escaped.
  return best == '\n' || best == '\r' ? 0x01 : best;
}

// The block 41 00 0D has 01 as its escape and becomes 01 41 01 '0' 01 'd'. At worst the text is 2n
// + 1 characters long.
void Dbin8Encode(const std::uint8_t* in, std::size_t n, std::string& out) {
  const std::uint8_t e = ChooseEscape(in, n);
  out += static_cast<char>(e);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t b = in[i];
    char code = 0;
    if (b == 0)
      code = '0';
    else if (b == '\n')
      code = 'a';
    else if (b == '\r')
      code = 'd';
    else if (b == e)
      code = '4';
    if (code != 0) {
      out += static_cast<char>(e);
      out += code;
    } else {
      out += static_cast<char>(b);
    }
  }
}

bool Dbin8Decode(std::string_view text, std::size_t max, Bytes& out, Dbin8Fault& fault) {
  if (text.empty()) return true;
  const std::uint8_t e = static_cast<std::uint8_t>(text[0]);
  const std::size_t limit = out.size() + max;
  for (std::size_t i = 1; i < text.size() && out.size() < limit; ++i) {
    const std::uint8_t c = static_cast<std::uint8_t>(text[i]);
    if (c != e) {
      out.push_back(c);
      continue;
    }
    // An escape at the very end reads as code 0, which matches no case below and is reported as a
    // fault.
    const std::uint8_t code = i + 1 < text.size() ? static_cast<std::uint8_t>(text[i + 1]) : 0;
    std::uint8_t b;
    if (code == '0')
      b = 0;
    else if (code == '4')
      b = e;
    else if (code == 'a')
      b = '\n';
    else if (code == 'd')
      b = '\r';
    else {
      fault = {e, i + 1, code};
      return false;
    }
    out.push_back(b);
    ++i;
  }
  return true;
}

void Compress(const std::uint8_t* in, std::size_t n, Bytes& out) {
  const std::size_t start = out.size();
  const std::uint8_t e = ChooseEscape(in, n);
  out.push_back('C');
  out.push_back(e);
  for (std::size_t i = 0; i < n;) {
    std::size_t run = 1;
    while (i + run < n && run < kMaxRun && in[i + run] == in[i]) ++run;
    // A group takes three bytes, so a run of two is shorter written out. Five bytes 41 become e 41
    // 04.
    if (run >= 3) {
      out.insert(out.end(), {e, in[i], static_cast<std::uint8_t>(run - 1)});
      i += run;
      continue;
    }
    // A bare escape byte would open a group, so a single one is written as a run of one: e e 0.
    if (in[i] == e)
      out.insert(out.end(), {e, e, 0});
    else
      out.push_back(in[i]);
    ++i;
    // Past the plain form's length the runs gained nothing: send as is.
    if (out.size() - start > n + 1) break;
  }
  // Tested again because a run group skips the test inside the loop. An empty block ends here too:
  // 'C' and the escape make 2 bytes, more than 0 + 1, so '-' alone is written.
  if (out.size() - start > n + 1) {
    out.resize(start);
    out.push_back('-');
    out.insert(out.end(), in, in + n);
  }
}

bool Expand(const std::uint8_t* in, std::size_t n, std::size_t max, Bytes& out) {
  if (n == 0) return false;
  const std::size_t limit = out.size() + max;
  if (in[0] == '-') {
    out.insert(out.end(), in + 1, in + 1 + std::min(n - 1, max));
    return true;
  }
  if (in[0] != 'C' || n < 2) return false;
  const std::uint8_t e = in[1];
  for (std::size_t i = 2; i < n && out.size() < limit; ++i) {
    if (in[i] != e) {
      out.push_back(in[i]);
      continue;
    }
    if (i + 2 >= n) return false;
    // The count byte is one less than the run, and a run that would pass `max` is cut there.
    const std::size_t copies = std::min<std::size_t>(in[i + 2] + 1u, limit - out.size());
    out.insert(out.end(), copies, in[i + 1]);
    i += 2;
  }
  return true;
}

bool CDecode(const std::uint8_t* in, std::size_t n, std::size_t max, Bytes& out) {
  const std::size_t start = out.size(), limit = start + max;
  for (std::size_t i = 0; i < n && out.size() < limit; ++i) {
    if (in[i] != kRunMark) {
      out.push_back(in[i]);
      continue;
    }
    if (i + 3 >= n) return false;
    // Low byte first: BB 2C 01 20 stands for 300 blanks.
    const std::size_t count = in[i + 1] | static_cast<std::size_t>(in[i + 2]) << 8;
    out.insert(out.end(), std::min(count, limit - out.size()), in[i + 3]);
    i += 3;
  }
  // Unlike in Expand, a block that yields no byte at all counts as a failure.
  return out.size() > start;
}

}  // namespace corvil::dax
