#include "comm/port_text.h"

#include <cctype>

namespace corvil::comm {
namespace {

using platform::Parity;

constexpr SpeedRow kSpeeds[] = {
    {"75", 75},        {"300", 300},     {"1200", 1200},     {"2400", 2400},
    {"4800", 4800},    {"9600", 9600},   {"19200", 19200},   {"38400", 38400},
    {"56000", 0xFF1F}, {"57600", 57600}, {"128000", 0xFF23}, {"256000", 0xFF27},
};

// Reads an unsigned decimal number after optional blanks, as a scanf "%u"
// does (without its sign); false when no digit is there.
bool ReadNumber(std::string_view s, size_t& at, uint64_t& value) {
  while (at < s.size() && (s[at] == ' ' || s[at] == '\t')) ++at;
  const size_t start = at;
  value = 0;
  while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]))) {
    if (value < UINT32_MAX) value = value * 10 + static_cast<uint64_t>(s[at] - '0');
    ++at;
  }
  if (value > UINT32_MAX) value = UINT32_MAX;
  return at > start;
}

bool ReadChar(std::string_view s, size_t& at, char c) {
  if (at >= s.size() || s[at] != c) return false;
  ++at;
  return true;
}

}  // namespace

std::span<const SpeedRow> SpeedTable() { return kSpeeds; }

int FindSpeedText(std::string_view text) {
  for (size_t i = 0; i < std::size(kSpeeds); ++i)
    if (text == kSpeeds[i].text) return static_cast<int>(i);
  return -1;
}

int FindSpeedRate(uint32_t bits_per_second) {
  for (size_t i = 0; i < std::size(kSpeeds); ++i)
    if (platform::BaudFromStored(kSpeeds[i].stored) == bits_per_second) return static_cast<int>(i);
  return -1;
}

uint32_t SpeedRate(int row) {
  if (row < 0 || row >= static_cast<int>(std::size(kSpeeds))) return 0;
  return platform::BaudFromStored(kSpeeds[row].stored);
}

char ParityLetter(Parity parity) {
  switch (parity) {
    case Parity::Odd:
      return 'o';
    case Parity::Even:
      return 'e';
    default:
      return 'n';
  }
}

std::optional<Parity> ParityOfLetter(char letter) {
  switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'n':
      return Parity::None;
    case 'o':
      return Parity::Odd;
    case 'e':
      return Parity::Even;
    default:
      return std::nullopt;
  }
}

PortText ParsePortText(std::string_view text) {
  PortText r;
  if (text.size() <= 3) return r;
  const std::string_view s = text.substr(3);
  size_t at = 0;
  uint64_t n = 0;
  if (!ReadNumber(s, at, n)) return r;
  r.port = static_cast<unsigned>(n);
  r.fields = 1;
  if (!ReadChar(s, at, ':') || !ReadNumber(s, at, n)) return r;
  r.speed = static_cast<uint32_t>(n);
  r.fields = 2;
  if (!ReadChar(s, at, ',') || at >= s.size()) return r;
  r.parity = s[at++];
  r.fields = 3;
  if (!ReadChar(s, at, ',') || !ReadNumber(s, at, n)) return r;
  r.data_bits = static_cast<unsigned>(n);
  r.fields = 4;
  return r;
}

LinePlan PlanLine(int port_number, std::string_view port_text) {
  LinePlan plan;
  const std::string device = PortName(port_number) + ":";
  platform::LineSettings line;  // 1200 bit/s, 7 bits, even parity, one stop bit
  if (port_text.empty()) {
    plan.device_text = device + std::string(kDefaultParameters);
    plan.write_back = plan.device_text;
    plan.line = line;
    return plan;
  }
  const PortText t = ParsePortText(port_text);
  const uint32_t build_speed = t.speed == 75 || t.speed >= 38400 ? 1200 : t.speed;
  plan.device_text = device + std::to_string(build_speed) + "," + std::string(1, t.parity) + "," +
                     std::to_string(t.data_bits);
  const int row = FindSpeedText(std::to_string(t.speed));
  plan.rate = row >= 0 ? SpeedRate(row) : 1200;
  const std::optional<Parity> parity = ParityOfLetter(t.parity);
  if (!parity || (t.data_bits != 7 && t.data_bits != 8)) return plan;
  line.baud = plan.rate;
  line.parity = *parity;
  line.dataBits = static_cast<uint8_t>(t.data_bits);
  plan.line = line;
  return plan;
}

std::string FormatPortText(int port_number, std::string_view speed_text, Parity parity,
                           int data_bits) {
  return PortName(port_number) + ":" + std::string(speed_text) + "," +
         std::string(1, ParityLetter(parity)) + (data_bits == 8 ? ",8,1" : ",7,1");
}

std::string PortName(int port_number) { return "COM" + std::to_string(port_number); }

}  // namespace corvil::comm
