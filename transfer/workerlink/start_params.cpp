#include "transfer/workerlink/start_params.h"

#include <charconv>
#include <cstdio>

namespace corvil::transfer {
namespace {

bool Number(std::string_view& rest, int base, long long& value) {
  std::size_t i = 0;
  while (i < rest.size() &&
         (rest[i] == ' ' || rest[i] == '\t' || rest[i] == '\r' || rest[i] == '\n'))
    ++i;
  bool negative = false;
  if (i < rest.size() && (rest[i] == '-' || rest[i] == '+')) negative = rest[i++] == '-';
  unsigned long long v = 0;
  const auto [end, ec] = std::from_chars(rest.data() + i, rest.data() + rest.size(), v, base);
  if (end == rest.data() + i) return false;
  if (ec == std::errc::result_out_of_range) v = 0xFFFFFFFFull;
  value = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
  rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  return true;
}

}  // namespace

std::string FormatStartParams(const StartParams& p) {
  char head[96];
  std::snprintf(head, sizeof head, "%hd %d %x %hd %d %d ", static_cast<short>(p.protocol),
                p.receive ? 1 : 0, p.speed, static_cast<short>(p.modemType), p.eightBit ? 1 : 0,
                p.sound ? 1 : 0);
  return std::string(head) + "\"" + p.entryName + "\"";
}

StartParams ParseStartParams(std::string_view rest, bool withText) {
  StartParams p;
  long long v = 0;
  if (!Number(rest, 10, v)) return p;
  p.protocol = static_cast<short>(v);
  if (!Number(rest, 10, v)) return p;
  p.receive = v != 0;
  if (!Number(rest, 16, v)) return p;
  p.speed = static_cast<std::uint32_t>(v);
  if (!Number(rest, 10, v)) return p;
  p.modemType = static_cast<short>(v);
  if (!Number(rest, 10, v)) return p;
  p.eightBit = v != 0;
  if (!Number(rest, 10, v)) return p;
  p.sound = v != 0;
  if (!withText) return p;
  const std::size_t open = rest.find('"');
  if (open == std::string_view::npos) return p;
  const std::size_t close = rest.find('"', open + 1);
  p.entryName = std::string(rest.substr(
      open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1));
  return p;
}

}  // namespace corvil::transfer
