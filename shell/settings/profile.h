// The private-profile functions over files. A missing or unreadable file or
// section reads as the defaults; a write creates what is missing. A rewrite
// goes to a temporary file in the same folder that then replaces the old one,
// so a write that cannot be done leaves the old file whole and returns false.
// A file marked read-only (no write permission bit) or a folder so marked is
// never rewritten, whoever runs the program.
//
// `file` follows InWindowsDirectory: a bare name lives in the Windows
// directory, which a write creates when needed. Sections, keys and values are
// Windows-1252 texts; names are compared without regard to case.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvil::profile {

// The integer value of a key: its leading sign and digits (a value without
// digits reads as 0), limited to the int range; `def` when the key is missing
// or its value empty.
int ReadInt(std::string_view section, std::string_view key, int def,
            const std::filesystem::path& file);

// The text of a key, or `def` when it is missing, cut to `size` - 1
// characters as in a caller's buffer of `size` characters.
std::string ReadText(std::string_view section, std::string_view key, std::string_view def,
                     size_t size, const std::filesystem::path& file);

bool WriteText(std::string_view section, std::string_view key, std::string_view value,
               const std::filesystem::path& file);

// The same for a value in UTF-8 (a file or folder name), whole.
std::string ReadTextUtf8(std::string_view section, std::string_view key, std::string_view def,
                         const std::filesystem::path& file);
bool WriteTextUtf8(std::string_view section, std::string_view key, std::string_view value,
                   const std::filesystem::path& file);
bool WriteInt(std::string_view section, std::string_view key, long value,
              const std::filesystem::path& file);

// True also when there was nothing to remove.
bool RemoveKey(std::string_view section, std::string_view key, const std::filesystem::path& file);
bool RemoveSection(std::string_view section, const std::filesystem::path& file);

// Section names in file order; the keys of one section in file order.
std::vector<std::string> Sections(const std::filesystem::path& file);
std::vector<std::string> Keys(std::string_view section, const std::filesystem::path& file);

// The integer reading of a value already found, as ReadInt does it.
int ParseInt(std::string_view value, int def);

// Files larger than this are not read (defaults) and never rewritten.
constexpr std::uintmax_t kMaxFileSize = 16u << 20;

}  // namespace corvil::profile
