// The text-sending parameters of a server, as its section stores them.
// Columns count from 1 and 0 means none; a row is kept as -1 for "not set"
// and stored as row + 1; defaults are removed from the file, not written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "shell/settings/key_access.h"

namespace corvil::settings {

struct TextSendParams {
  std::string line_reply;  // "<Rien>" means no reply
  bool split_line = true;
  int16_t wait_line = 0;  // tenths of a second
  int16_t line_column = 0;
  std::string line_string;
  int16_t line_string_col = 0;

  bool no_cursor_move = false;
  int16_t end_row = -1;
  int16_t end_column = 0;
  std::string end_string;
  int16_t end_string_row = -1;
  int16_t end_string_col = 0;
  std::string end_reply;

  int16_t page_row = -1;
  int16_t page_column = 0;
  std::string page_string;
  int16_t page_string_row = -1;
  int16_t page_string_col = 0;
  std::string page_reply;

  bool operator==(const TextSendParams&) const = default;
};

// The reply sent after each line when none is stored: the key SUITE in the
// Videotex modes, a carriage return in the others, as reply tokens.
std::string DefaultLineReply(int16_t mode);

// `mode` is the section's display mode, which chooses the default reply.
TextSendParams ReadTextSendParams(std::string_view section, int16_t mode,
                                  const std::filesystem::path& file = kSettingsFile);

// False when a key could not be written; the others are written still.
bool WriteTextSendParams(std::string_view section, const TextSendParams& params,
                         const std::filesystem::path& file = kSettingsFile);

}  // namespace corvil::settings
