// CORVIL.MDM, the list of modems and their command strings: a profile file
// with one section per modem, signed by a check value on a line ";Id=" and
// hexadecimal digits. The check is the 16-bit sum of every byte, line feeds
// included, of every line that does not begin with ';', a blank or a line
// feed. A file that does not carry the right check offers no modem.
//
// Lines end with LF or CR LF (CR LF counts as LF, as the file was read in
// text mode where it was first made); a Ctrl-Z ends the text. Names and
// values are Windows-1252: a file that is valid UTF-8 is decoded from it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace corvil::comm {

struct MdmSection {
  std::string name;
  std::vector<std::pair<std::string, std::string>> entries;  // key, value

  // The value of the first entry named `key` (without regard to case).
  std::optional<std::string_view> Find(std::string_view key) const;
};

enum class MdmStatus {
  Ok,
  Unreadable,  // missing, not a file, too large
  BadCheck,    // no check line, or a value that differs
};

struct MdmFile {
  MdmStatus status = MdmStatus::Unreadable;
  std::vector<MdmSection> sections;  // in file order; empty unless Ok
  // The folded name of each section to the index of its first occurrence.
  std::unordered_map<std::string, size_t> index;

  // The index of the first section of that name (without regard to case).
  std::optional<size_t> Find(std::string_view name) const;
};

// The check value the text should carry.
uint16_t MdmCheckValue(std::string_view bytes);
// The value of the first ";Id=" line, or none without one (or without a
// hexadecimal digit after it, or with more than fits in 32 bits).
std::optional<uint32_t> MdmStoredCheck(std::string_view bytes);

// The text with the check value it needs: the first ";Id=" line rewritten,
// or a check line put in front when there is none. Nothing else changes.
std::string SignMdm(std::string_view bytes);

MdmFile ParseMdm(std::string_view bytes);
MdmFile ReadMdm(const std::filesystem::path& path);

// Files larger than this are not read.
constexpr std::uintmax_t kMdmMaxSize = 1u << 20;

// Names compared as the profile files compare them: without regard to the
// case of ASCII and Windows-1252 letters.
bool SameName(std::string_view a, std::string_view b);
std::string FoldedName(std::string_view name);
bool StartsWithName(std::string_view text, std::string_view prefix);

}  // namespace corvil::comm
