// The téléliste: the server paths of the files queued for download, each
// with its size, and its file "telelist.ITE" (one "%s %ld" line a file).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvil::ite {

constexpr const char* kTelelistFileName = "telelist.ITE";

struct TelelistItem {
  std::string path;  // the listing's title, "/", the file name
  long size = 0;
};

// The item for a file of the listing titled `title`; none for a name that
// starts with '/' ("/.." and the directories) or that the file's lines
// could not carry (a blank or a control character).
bool MakeTelelistItem(std::string_view title, std::string_view name, long size, TelelistItem& item);

// The file's text, and the items read back from it (lines that do not
// parse are skipped).
std::string FormatTelelist(const std::vector<TelelistItem>& items);
std::vector<TelelistItem> ParseTelelist(std::string_view text);

// What the téléliste shows while a file is fetched: the path's last part,
// two blanks and the size in brackets.
std::string FetchingText(const TelelistItem& item);

}  // namespace corvil::ite
