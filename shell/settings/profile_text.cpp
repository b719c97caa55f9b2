#include "shell/settings/profile_text.h"

#include "common/charset.h"
#include "shell/settings/name_compare.h"

namespace corvil::profile {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool HasBlankEnds(std::string_view s) {
  return !s.empty() && (IsBlank(s.front()) || IsBlank(s.back()));
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

bool HasLineBreak(std::string_view s) {
  return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool ValidSection(std::string_view s) {
  return !s.empty() && !HasBlankEnds(s) && !HasLineBreak(s) && s.find(']') == s.npos;
}

bool ValidKey(std::string_view k) {
  return !k.empty() && !HasBlankEnds(k) && !HasLineBreak(k) && k.find('=') == k.npos &&
         k.front() != ';' && k.front() != '[';
}

// A value as read: up to a NUL, blanks around it and one pair of quotes
// removed.
std::string_view ReadValue(std::string_view value) {
  value = Trim(value.substr(0, value.find('\0')));
  if (value.size() >= 2 && IsQuote(value.front()) && value.front() == value.back())
    value = value.substr(1, value.size() - 2);
  return value;
}

// The stored form of a value: quoted when reading would otherwise lose its
// surrounding blanks or quotes.
std::string StoredValue(std::string_view v) {
  const bool quoted = v.size() >= 2 && IsQuote(v.front()) && v.front() == v.back();
  if (HasBlankEnds(v) || quoted) return "\"" + std::string(v) + "\"";
  return std::string(v);
}

}  // namespace

ProfileText::Line ProfileText::MakeLine(std::string raw, std::string eol, bool utf8) {
  Line line;
  const std::string text = utf8 ? charset::Utf8ToCp1252(raw) : raw;
  const std::string_view body = Trim(text);
  if (body.empty()) {
    line.kind = Kind::Blank;
  } else if (body.front() == ';') {
    line.kind = Kind::Comment;
  } else if (body.front() == '[') {
    const size_t close = body.find(']');
    if (close != body.npos) {
      line.kind = Kind::Section;
      line.name = std::string(Trim(body.substr(1, close - 1)));
    }
  } else if (const size_t eq = text.find('='); eq != text.npos) {
    line.kind = Kind::Entry;
    line.name = std::string(Trim(std::string_view(text).substr(0, eq)));
    line.value = text.substr(eq + 1);
    line.eq = raw.find('=');  // '=' is one byte in both encodings
  }
  line.raw = std::move(raw);
  line.eol = std::move(eol);
  return line;
}

ProfileText ProfileText::Parse(std::string_view bytes) {
  ProfileText t;
  if (bytes.substr(0, kBom.size()) == kBom) {
    t.bom_ = true;
    bytes.remove_prefix(kBom.size());
  }
  t.utf8_ = charset::IsValidUtf8(bytes);
  if (const size_t nl = bytes.find('\n'); nl != bytes.npos && nl > 0 && bytes[nl - 1] == '\r')
    t.eol_ = "\r\n";
  size_t pos = 0;
  while (pos < bytes.size()) {
    const size_t nl = bytes.find('\n', pos);
    std::string_view raw = bytes.substr(pos, nl == bytes.npos ? bytes.npos : nl - pos);
    std::string eol;
    if (nl != bytes.npos) {
      eol = "\n";
      if (!raw.empty() && raw.back() == '\r') {
        raw.remove_suffix(1);
        eol = "\r\n";
      }
    }
    t.lines_.push_back(MakeLine(std::string(raw), std::move(eol), t.utf8_));
    pos = nl == bytes.npos ? bytes.size() : nl + 1;
  }
  return t;
}

std::string ProfileText::Serialize() const {
  std::string out;
  if (bom_) out += kBom;
  for (const Line& line : lines_) {
    out += utf8_ ? line.raw : charset::Cp1252ToUtf8(line.raw);
    out += line.eol;
  }
  return out;
}

std::string ProfileText::Encode(std::string_view cp1252) const {
  return utf8_ ? charset::Cp1252ToUtf8(cp1252) : std::string(cp1252);
}

size_t ProfileText::FindSection(std::string_view section) const {
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Kind::Section && settings::SameName(lines_[i].name, section)) return i;
  return std::string::npos;
}

size_t ProfileText::SectionEnd(size_t header) const {
  size_t i = header + 1;
  while (i < lines_.size() && lines_[i].kind != Kind::Section) ++i;
  return i;
}

size_t ProfileText::FindEntry(size_t header, std::string_view key) const {
  const size_t end = SectionEnd(header);
  for (size_t i = header + 1; i < end; ++i)
    if (lines_[i].kind == Kind::Entry && settings::SameName(lines_[i].name, key)) return i;
  return std::string::npos;
}

const ProfileText::Line* ProfileText::FindLine(std::string_view section,
                                               std::string_view key) const {
  const size_t header = FindSection(section);
  if (header == std::string::npos) return nullptr;
  const size_t entry = FindEntry(header, key);
  return entry == std::string::npos ? nullptr : &lines_[entry];
}

std::optional<std::string> ProfileText::Find(std::string_view section, std::string_view key) const {
  const Line* line = FindLine(section, key);
  if (line == nullptr) return std::nullopt;
  return std::string(ReadValue(line->value));
}

std::optional<std::string> ProfileText::FindUtf8(std::string_view section,
                                                 std::string_view key) const {
  const Line* line = FindLine(section, key);
  if (line == nullptr) return std::nullopt;
  const std::string value =
      utf8_ ? line->raw.substr(line->eq + 1) : charset::Cp1252ToUtf8(line->value);
  return std::string(ReadValue(value));
}

std::vector<std::string> ProfileText::Sections() const {
  std::vector<std::string> names;
  for (const Line& line : lines_) {
    if (line.kind != Kind::Section) continue;
    bool seen = false;
    for (const std::string& n : names) seen = seen || settings::SameName(n, line.name);
    if (!seen) names.push_back(line.name);
  }
  return names;
}

std::vector<std::string> ProfileText::Keys(std::string_view section) const {
  std::vector<std::string> names;
  const size_t header = FindSection(section);
  if (header == std::string::npos) return names;
  const size_t end = SectionEnd(header);
  for (size_t i = header + 1; i < end; ++i) {
    if (lines_[i].kind != Kind::Entry) continue;
    bool seen = false;
    for (const std::string& n : names) seen = seen || settings::SameName(n, lines_[i].name);
    if (!seen) names.push_back(lines_[i].name);
  }
  return names;
}

Edit ProfileText::Set(std::string_view section, std::string_view key, std::string_view value) {
  if (!ValidSection(section) || !ValidKey(key)) return Edit::Refused;
  value = value.substr(0, value.find('\0'));  // a text ends at its NUL
  if (value.find_first_of("\r\n") != value.npos) return Edit::Refused;
  return Put(section, key, Encode(StoredValue(value)));
}

Edit ProfileText::SetUtf8(std::string_view section, std::string_view key, std::string_view value) {
  if (!ValidSection(section) || !ValidKey(key)) return Edit::Refused;
  value = value.substr(0, value.find('\0'));
  if (value.find_first_of("\r\n") != value.npos || !charset::IsValidUtf8(value))
    return Edit::Refused;
  if (!utf8_) {
    for (Line& line : lines_) line = MakeLine(charset::Cp1252ToUtf8(line.raw), line.eol, true);
    utf8_ = true;
  }
  return Put(section, key, StoredValue(value));
}

Edit ProfileText::Put(std::string_view section, std::string_view key, const std::string& stored) {
  const size_t header = FindSection(section);
  if (header == std::string::npos) {
    if (!lines_.empty()) {
      if (lines_.back().eol.empty()) lines_.back().eol = eol_;
      if (lines_.back().kind != Kind::Blank) lines_.push_back(MakeLine("", eol_, utf8_));
    }
    lines_.push_back(MakeLine(Encode("[" + std::string(section) + "]"), eol_, utf8_));
    lines_.push_back(MakeLine(Encode(std::string(key) + "=") + stored, eol_, utf8_));
    return Edit::Changed;
  }

  if (const size_t entry = FindEntry(header, key); entry != std::string::npos) {
    Line& line = lines_[entry];
    std::string raw = line.raw.substr(0, line.eq + 1) + stored;
    if (raw == line.raw) return Edit::Unchanged;
    line = MakeLine(std::move(raw), line.eol, utf8_);
    return Edit::Changed;
  }

  // After the section's last entry, so that comments and blank lines that
  // lead into the next section stay with it.
  size_t after = header;
  const size_t end = SectionEnd(header);
  for (size_t i = header + 1; i < end; ++i)
    if (lines_[i].kind != Kind::Blank && lines_[i].kind != Kind::Comment) after = i;
  if (lines_[after].eol.empty()) lines_[after].eol = eol_;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after + 1),
                MakeLine(Encode(std::string(key) + "=") + stored, eol_, utf8_));
  return Edit::Changed;
}

Edit ProfileText::RemoveKey(std::string_view section, std::string_view key) {
  const size_t header = FindSection(section);
  if (header == std::string::npos) return Edit::Unchanged;
  Edit result = Edit::Unchanged;
  for (size_t i = header + 1; i < SectionEnd(header);) {
    if (lines_[i].kind == Kind::Entry && settings::SameName(lines_[i].name, key)) {
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
      result = Edit::Changed;
    } else {
      ++i;
    }
  }
  return result;
}

Edit ProfileText::RemoveSection(std::string_view section) {
  Edit result = Edit::Unchanged;
  for (size_t header; (header = FindSection(section)) != std::string::npos;) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(header)));
    result = Edit::Changed;
  }
  return result;
}

}  // namespace corvil::profile
