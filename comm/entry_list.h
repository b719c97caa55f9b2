// The entries of the directory of servers: the server sections of
// CORVIL.INI in file order, each name once ("Défaut" among them). The
// program-wide [Ports] section is not a server and is never listed.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "shell/settings/key_access.h"

namespace corvil::comm {

// The longest name the directory's name field takes, in characters.
constexpr size_t kEntryNameMax = 39;

std::vector<std::string> ListEntries(const std::filesystem::path& file = settings::kSettingsFile);

// The list the directory opens with: the entries, with `current` put first
// when the file does not have it (or alone when there is no file), and the
// position of `current` in it.
struct EntryList {
  std::vector<std::string> names;
  int current = 0;
};
EntryList EntryListFor(std::string_view current,
                       const std::filesystem::path& file = settings::kSettingsFile);

// The position of `name` in `names` by exact comparison; -1 when absent.
int FindEntryExact(const std::vector<std::string>& names, std::string_view name);

// A name the settings file can hold as a server's section: not empty, no
// blanks around it, no ']', CR or LF, and not the name of a program-wide
// section.
bool IsStorableEntryName(std::string_view name);

}  // namespace corvil::comm
