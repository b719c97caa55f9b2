// Every settings key of CORVIL.INI with its type, default and validation.
// Keys are named by their string-table numbers; the meaning of a key belongs
// to the code that uses it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "shell/settings/key_access.h"

namespace corvil::settings {

enum class Scope {
  Default,  // the default section: program-wide settings
  Server,   // the current section: the settings of the server in use
};

enum class Kind {
  Int,
  Text,
  Flag,  // "1", or the key is absent
};

// What makes a stored integer invalid.
enum class Check {
  None,
  NonZero,    // 0 (or no number at all) is invalid
  Range,      // outside lo ... hi
  AtLeast,    // below lo
  ModemType,  // outside the modem types, corrected by CorrectModemType
};

struct KeySpec {
  int id;
  Scope scope;
  Kind kind;
  int16_t number = 0;     // default of an integer or a flag
  const char* text = "";  // default of a text
  size_t size = 0;        // a text's buffer, in characters
  Check check = Check::None;
  int16_t lo = 0, hi = 0;
  int16_t replacement = 0;  // what an invalid value becomes
  bool write_back = false;  // a missing or invalid value is written back
};

std::span<const KeySpec> KeyTable();

// The entry of key `id`, or null.
const KeySpec* FindKey(int id);

// The only key spelled in the program: the JPEG worker's second argument.
constexpr std::string_view kJpegSendKey = "JPEGSend";

// The line parameters given to a port when its server stores none; the
// port's name and these are then written back as the server's Port.
constexpr std::string_view kDefaultLineParameters = "1200,E,7,1";

// No window position stored.
constexpr int16_t kNoPosition = 16384;

// The modem type of a stored value: 501-504 stay; 117 becomes 503, 118 504,
// 119 501 (values of an older numbering), and anything else 502.
int16_t CorrectModemType(int16_t stored);

// The value of an integer or flag key as the program uses it: the default
// when missing, an invalid value replaced, and the result written back when
// the table says so. The key must be in the table.
int16_t ReadSetting(int id, std::string_view section,
                    const std::filesystem::path& file = kSettingsFile);

// The text of a text key, with the table's default and buffer size.
std::string ReadTextSetting(int id, std::string_view section,
                            const std::filesystem::path& file = kSettingsFile);

// A window position stored for the keypad or the macro bar is used only when
// it leaves the window reachable on the screen.
bool PositionUsable(int x, int y, int width, int height, int screen_width, int screen_height);

}  // namespace corvil::settings
