#include "automation/reply_text.h"

#include <algorithm>
#include <array>
#include <string>

#include "resources/ids.h"
#include "shell/settings/name_compare.h"

namespace corvil::automation {
namespace {

// A token types `bytes` (one or two) or, when `key` is set, runs that key;
// NUL is written as it is, since the encoder would not type it.
struct Token {
  const char* name;
  int key;
  uint8_t bytes[2];
  int count;
};

constexpr int kNul = -1;

constexpr std::array<Token, 53> kTokens = {{
    {"ENVOI", cmd::Envoi, {}, 0},
    {"RETOUR", cmd::Retour, {}, 0},
    {"REPETITION", cmd::Repetition, {}, 0},
    {"GUIDE", cmd::Guide, {}, 0},
    {"ANNULATION", cmd::Annulation, {}, 0},
    {"SOMMAIRE", cmd::Sommaire, {}, 0},
    {"CORRECTION", cmd::Correction, {}, 0},
    {"SUITE", cmd::Suite, {}, 0},
    {"CONNEXION", cmd::ConnexionFin, {}, 0},
    {"CONNEXION/FIN", cmd::ConnexionFin, {}, 0},
    {"NUL", kNul, {}, 0},
    {"ACK", 0, {0x06}, 1},
    {"BEL", 0, {0x07}, 1},
    {"BS", 0, {0x08}, 1},
    {"CAN", 0, {0x18}, 1},
    {"CR", 0, {0x0D}, 1},
    {"CSI", 0, {0x1B, 0x5B}, 2},
    {"CURSOFF", 0, {0x14}, 1},
    {"CURSON", 0, {0x11}, 1},
    {"DC1", 0, {0x11}, 1},
    {"DC2", 0, {0x12}, 1},
    {"DC3", 0, {0x13}, 1},
    {"DC4", 0, {0x14}, 1},
    {"DEL", 0, {0x7F}, 1},
    {"DLE", 0, {0x10}, 1},
    {"EM", 0, {0x19}, 1},
    {"ENQ", 0, {0x05}, 1},
    {"EOT", 0, {0x04}, 1},
    {"ESC", 0, {0x1B}, 1},
    {"ETB", 0, {0x17}, 1},
    {"ETX", 0, {0x03}, 1},
    {"FF", 0, {0x0C}, 1},
    {"FS", 0, {0x1C}, 1},
    {"GS", 0, {0x1D}, 1},
    {"HT", 0, {0x09}, 1},
    {"LF", 0, {0x0A}, 1},
    {"NAK", 0, {0x15}, 1},
    {"REP", 0, {0x12}, 1},
    {"RS", 0, {0x1E}, 1},
    {"SEP", 0, {0x13}, 1},
    {"SI", 0, {0x0F}, 1},
    {"SO", 0, {0x0E}, 1},
    {"SOH", 0, {0x01}, 1},
    {"SS2", 0, {0x19}, 1},
    {"SS3", 0, {0x1D}, 1},
    {"STX", 0, {0x02}, 1},
    {"SUB", 0, {0x1A}, 1},
    {"SYN", 0, {0x16}, 1},
    {"TAB", 0, {0x09}, 1},
    {"US", 0, {0x1F}, 1},
    {"VT", 0, {0x0B}, 1},
    {"XOFF", 0, {0x13}, 1},
    {"XON", 0, {0x11}, 1},
}};

constexpr size_t kMaxName = 31;
// A count is a 16-bit number of old; a longer run of digits stops there.
constexpr long kMaxCount = 32767;

const Token* FindToken(std::string_view name) {
  for (const Token& t : kTokens)
    if (settings::SameName(name, t.name)) return &t;
  return nullptr;
}

void Run(const Token& t, ReplySink& sink) {
  if (t.key == kNul) {
    sink.WriteByte(0x00);
  } else if (t.key != 0) {
    sink.RunKey(t.key);
  } else {
    for (int k = 0; k < t.count; ++k) sink.Type(t.bytes[k]);
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// At text[at] == '{': the number of characters the token used, or 0 when it
// is not a token (the brace is then typed alone).
size_t SendToken(std::string_view text, size_t at, ReplySink& sink) {
  size_t i = at + 1;
  const size_t nameStart = i;
  while (i < text.size() && text[i] != ' ' && text[i] != '}') ++i;
  const std::string_view name = text.substr(nameStart, i - nameStart);
  long count = 1;
  if (i < text.size() && text[i] == ' ') {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && IsDigit(text[i])) {
      count = 0;
      while (i < text.size() && IsDigit(text[i])) {
        count = std::min(kMaxCount, count * 10 + (text[i] - '0'));
        ++i;
      }
    }
  }
  if (i >= text.size() || text[i] != '}' || name.size() > kMaxName) return 0;
  const Token* token = FindToken(name);
  if (token == nullptr) return 0;
  for (long k = 0; k < count; ++k) Run(*token, sink);
  return i + 1 - at;
}

}  // namespace

bool IsNoReply(std::string_view text) { return settings::SameName(text, "<Rien>"); }

void SendReply(std::string_view text, ReplySink& sink) {
  if (IsNoReply(text)) return;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '{') {
      const size_t used = SendToken(text, i, sink);
      if (used > 0) {
        i += used;
        continue;
      }
    }
    sink.Type(static_cast<uint8_t>(text[i]));
    ++i;
  }
}

}  // namespace corvil::automation
