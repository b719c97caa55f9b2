#include "transfer/workerlink/progress_text.h"

#include <charconv>
#include <cstdio>

#include "transfer/workerlink/transfer_block.h"

namespace corvil::transfer {
namespace {

constexpr std::size_t kMaxText = kProgressSize - 1;

// The name cut to `room` characters: its start, "~", and its last few
// characters, which carry the extension.
std::string Shorten(std::string_view name, std::size_t room) {
  if (name.size() <= room) return std::string(name);
  if (room < 3) return std::string(name.substr(0, room));
  std::size_t tail = 0;
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) tail = name.size() - dot;
  if (tail > room / 2) tail = room / 2;
  const std::size_t head = room - 1 - tail;
  return std::string(name.substr(0, head)) + "~" + std::string(name.substr(name.size() - tail));
}

bool Number(std::string_view& rest, long& value) {
  std::size_t i = 0;
  while (i < rest.size() && rest[i] == ' ') ++i;
  const auto [end, ec] = std::from_chars(rest.data() + i, rest.data() + rest.size(), value);
  if (end == rest.data() + i || ec != std::errc()) return false;
  rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  return true;
}

}  // namespace

std::string FormatProgressText(long done, long total, std::string_view name) {
  char counters[48];
  std::snprintf(counters, sizeof counters, "%ld %ld ", done, total);
  std::string text = counters;
  if (text.size() >= kMaxText) return text.substr(0, kMaxText);
  return text + Shorten(name, kMaxText - text.size());
}

Progress ParseProgressText(std::string_view rest) {
  Progress p;
  if (!Number(rest, p.done) || !Number(rest, p.total)) {
    p = Progress{};
    return p;
  }
  if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  if (rest.find_first_not_of(' ') != std::string_view::npos) p.name = std::string(rest);
  return p;
}

std::string PercentText(long done, long total) {
  if (done <= 0 || total <= 0) return "?";
  if (done > total) done = total;
  // 64-bit product: no overflow for any pair of 32-bit counters.
  const long long perMille = static_cast<long long>(done) * 1000 / total;
  std::string digits = std::to_string(perMille);
  digits.insert(digits.size() - 1, ".");
  return digits + "%";
}

}  // namespace corvil::transfer
