#include "shell/settings/text_send_keys.h"

#include <optional>

#include "resources/ids.h"
#include "shell/settings/key_table.h"

namespace corvil::settings {
namespace {

int16_t ReadRow(std::string_view section, int key, const std::filesystem::path& file) {
  const int16_t stored = ReadIntKey(section, key, 0, file);
  return stored > 0 ? static_cast<int16_t>(stored - 1) : int16_t{-1};
}

bool WriteNumber(std::string_view section, int key, int16_t value,
                 const std::filesystem::path& file) {
  return value != 0 ? WriteIntKey(section, key, value, file)
                    : WriteStringKey(section, key, std::nullopt, file);
}

bool WriteRow(std::string_view section, int key, int16_t row, const std::filesystem::path& file) {
  return WriteNumber(section, key, row >= 0 ? static_cast<int16_t>(row + 1) : int16_t{0}, file);
}

bool WriteText(std::string_view section, int key, const std::string& text,
               const std::filesystem::path& file) {
  return text.empty() ? WriteStringKey(section, key, std::nullopt, file)
                      : WriteStringKey(section, key, text, file);
}

}  // namespace

std::string DefaultLineReply(int16_t mode) {
  const bool videotex = mode == mode::Videotex40 || mode == mode::Videotex80;
  return "{" + StringText(videotex ? str::special::Suite : str::special::Cr) + "}";
}

TextSendParams ReadTextSendParams(std::string_view section, int16_t mode,
                                  const std::filesystem::path& file) {
  TextSendParams p;
  const auto text = [&](int key) { return ReadTextSetting(key, section, file); };
  const auto number = [&](int key) { return ReadIntKey(section, key, 0, file); };

  p.line_reply = ReadStringKey(section, str::KeyLineReply, DefaultLineReply(mode),
                               FindKey(str::KeyLineReply)->size, file);
  p.split_line = ReadIntKey(section, str::KeySplitLine, 1, file) != 0;
  p.wait_line = number(str::KeyWaitLine);
  p.line_string = text(str::KeyLineString);
  p.line_string_col = number(str::KeyLineStringCol);
  // Without any other end-of-line sign, the cursor in column 1 is the sign.
  const int16_t column = p.wait_line == 0 && p.line_string.empty() ? 1 : 0;
  p.line_column = ReadIntKey(section, str::KeyLineColumn, column, file);

  p.no_cursor_move = ReadFlagKey(section, str::KeyNoCursorMove, file);
  p.end_row = ReadRow(section, str::KeyEndRow, file);
  p.end_column = number(str::KeyEndColumn);
  p.end_string = text(str::KeyEndString);
  p.end_string_row = ReadRow(section, str::KeyEndStringRow, file);
  p.end_string_col = number(str::KeyEndStringCol);
  p.end_reply = text(str::KeyEndReply);

  p.page_row = ReadRow(section, str::KeyPageRow, file);
  p.page_column = number(str::KeyPageColumn);
  p.page_string = text(str::KeyPageString);
  p.page_string_row = ReadRow(section, str::KeyPageStringRow, file);
  p.page_string_col = number(str::KeyPageStringCol);
  p.page_reply = text(str::KeyPageReply);
  return p;
}

bool WriteTextSendParams(std::string_view section, const TextSendParams& p,
                         const std::filesystem::path& file) {
  bool ok = WriteStringKey(section, str::KeyLineReply, p.line_reply, file);
  ok &= p.split_line ? WriteStringKey(section, str::KeySplitLine, std::nullopt, file)
                     : WriteStringKey(section, str::KeySplitLine, "0", file);
  ok &= WriteNumber(section, str::KeyWaitLine, p.wait_line, file);
  ok &= WriteNumber(section, str::KeyLineColumn, p.line_column, file);
  ok &= WriteText(section, str::KeyLineString, p.line_string, file);
  ok &= WriteNumber(section, str::KeyLineStringCol, p.line_string_col, file);

  ok &= WriteFlagKey(section, str::KeyNoCursorMove, p.no_cursor_move, file);
  ok &= WriteRow(section, str::KeyEndRow, p.end_row, file);
  ok &= WriteNumber(section, str::KeyEndColumn, p.end_column, file);
  ok &= WriteText(section, str::KeyEndString, p.end_string, file);
  ok &= WriteRow(section, str::KeyEndStringRow, p.end_string_row, file);
  ok &= WriteNumber(section, str::KeyEndStringCol, p.end_string_col, file);
  ok &= WriteText(section, str::KeyEndReply, p.end_reply, file);

  ok &= WriteRow(section, str::KeyPageRow, p.page_row, file);
  ok &= WriteNumber(section, str::KeyPageColumn, p.page_column, file);
  ok &= WriteText(section, str::KeyPageString, p.page_string, file);
  ok &= WriteRow(section, str::KeyPageStringRow, p.page_string_row, file);
  ok &= WriteNumber(section, str::KeyPageStringCol, p.page_string_col, file);
  ok &= WriteText(section, str::KeyPageReply, p.page_reply, file);
  return ok;
}

}  // namespace corvil::settings
