#include "comm/mdm_file.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "common/charset.h"

namespace corvil::comm {
namespace {

uint8_t Fold(uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 0x20);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<uint8_t>(c - 0x20);
  switch (c) {
    case 0x9A:
      return 0x8A;  // š
    case 0x9C:
      return 0x8C;  // œ
    case 0x9E:
      return 0x8E;  // ž
    case 0xFF:
      return 0x9F;  // ÿ
    default:
      return c;
  }
}

// The text up to a Ctrl-Z, as a text-mode reader sees it.
std::string_view UpToEndMark(std::string_view bytes) { return bytes.substr(0, bytes.find('\x1A')); }

// Each line without its line end; `has_lf` tells whether one followed.
template <typename Fn>
void ForEachLine(std::string_view text, Fn&& fn) {
  while (!text.empty()) {
    const size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    const bool has_lf = lf != std::string_view::npos;
    if (has_lf && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    fn(line, has_lf);
    text = has_lf ? text.substr(lf + 1) : std::string_view();
  }
}

std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr std::string_view kCheckLine = ";Id=";

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(static_cast<uint8_t>(a[i])) != Fold(static_cast<uint8_t>(b[i]))) return false;
  return true;
}

bool StartsWithName(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameName(text.substr(0, prefix.size()), prefix);
}

std::optional<std::string_view> MdmSection::Find(std::string_view key) const {
  for (const auto& [k, v] : entries)
    if (SameName(k, key)) return v;
  return std::nullopt;
}

std::string FoldedName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = static_cast<char>(Fold(static_cast<uint8_t>(c)));
  return folded;
}

std::optional<size_t> MdmFile::Find(std::string_view name) const {
  const auto it = index.find(FoldedName(name));
  if (it == index.end()) return std::nullopt;
  return it->second;
}

uint16_t MdmCheckValue(std::string_view bytes) {
  uint16_t sum = 0;
  ForEachLine(UpToEndMark(bytes), [&](std::string_view line, bool has_lf) {
    if (line.empty() || line.front() == ';' || line.front() == ' ') return;
    for (const char c : line) sum = static_cast<uint16_t>(sum + static_cast<uint8_t>(c));
    if (has_lf) sum = static_cast<uint16_t>(sum + '\n');
  });
  return sum;
}

std::optional<uint32_t> MdmStoredCheck(std::string_view bytes) {
  std::optional<uint32_t> found;
  bool seen = false;
  ForEachLine(UpToEndMark(bytes), [&](std::string_view line, bool) {
    if (seen || line.substr(0, kCheckLine.size()) != kCheckLine) return;
    seen = true;
    uint64_t value = 0;
    size_t digits = 0;
    for (const char c : line.substr(kCheckLine.size())) {
      const int d = HexDigit(c);
      if (d < 0) break;
      value = value * 16 + static_cast<uint64_t>(d);
      if (value > UINT32_MAX) return;
      ++digits;
    }
    if (digits > 0) found = static_cast<uint32_t>(value);
  });
  return found;
}

std::string SignMdm(std::string_view bytes) {
  char check[16];
  std::snprintf(check, sizeof check, "%s%04X", kCheckLine.data(), MdmCheckValue(bytes));
  const std::string_view text = UpToEndMark(bytes);
  for (size_t start = 0; start < text.size();) {
    const size_t lf = text.find('\n', start);
    const size_t stop = lf == std::string_view::npos ? text.size() : lf;
    if (text.substr(start, kCheckLine.size()) == kCheckLine) {
      size_t end = stop;
      if (end > start && text[end - 1] == '\r' && lf != std::string_view::npos) --end;
      std::string out(bytes.substr(0, start));
      out += check;
      out += bytes.substr(end);
      return out;
    }
    start = stop + 1;
  }
  const bool crlf = text.find("\r\n") != std::string_view::npos;
  return std::string(check) + (crlf ? "\r\n" : "\n") + std::string(bytes);
}

MdmFile ParseMdm(std::string_view bytes) {
  MdmFile file;
  const std::optional<uint32_t> stored = MdmStoredCheck(bytes);
  if (!stored || *stored != MdmCheckValue(bytes)) {
    file.status = MdmStatus::BadCheck;
    return file;
  }
  file.status = MdmStatus::Ok;
  const std::string text = charset::Utf8ToCp1252(UpToEndMark(bytes));
  ForEachLine(text, [&](std::string_view raw, bool) {
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == ';') return;
    if (line.front() == '[') {
      const size_t close = line.find(']');
      if (close == std::string_view::npos) return;
      file.sections.push_back({std::string(Trim(line.substr(1, close - 1))), {}});
      file.index.emplace(FoldedName(file.sections.back().name), file.sections.size() - 1);
      return;
    }
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || file.sections.empty()) return;
    const std::string_view key = Trim(line.substr(0, eq));
    std::string_view value = Trim(line.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    if (!key.empty()) file.sections.back().entries.emplace_back(key, value);
  });
  return file;
}

MdmFile ReadMdm(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return {};
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > kMdmMaxSize) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return {};
  return ParseMdm(bytes);
}

}  // namespace corvil::comm
