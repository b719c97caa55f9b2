// The modem values of a directory entry and the rules that keep them valid:
// the modem type with its legacy numbers, the Hayes command strings, the
// number and the Minitel 1B pulse lengths.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "resources/ids.h"

namespace corvil::comm {

// Limits of the stored texts, in characters.
constexpr size_t kHayesTextMax = 40;
constexpr size_t kPhoneNumberMax = 127;

// Minitel 1B pulse lengths, in bytes of a 20-byte command buffer.
constexpr int kPulseMin = 3;
constexpr int kPulseMax = 20;
constexpr int kDefaultHangUpLength = 7;   // "Raccroche"
constexpr int kDefaultPickUpLength = 11;  // "Décroche"

constexpr uint8_t kDefaultEndChar = 13;
constexpr int kMinWaitInit1 = 10;

struct ModemSettings {
  int type = modem::Minitel1;
  // The program starts with a plain reset as the first string; an entry that
  // is loaded brings its own strings.
  std::array<std::string, 5> init = {"ATZ", "", "", "", ""};
  std::string prefix = "ATDT";         // sent before the number
  uint8_t end_char = kDefaultEndChar;  // ends every command
  uint8_t wait_init1 = kMinWaitInit1;  // tenths of quiet after the first string
  std::string phone_number;
  bool call_server = false;  // dial when the entry is confirmed
  int hangup_length = kDefaultHangUpLength;
  int pickup_length = kDefaultPickUpLength;
};

// A stored type outside 501 to 504 is one of the old numbers (117, 118, 119)
// or garbage, which means a Minitel.
int CorrectModemType(int stored);

// The end character of a stored or typed number: its low byte, with 0 (and
// anything negative) meaning carriage return.
uint8_t NormalizeEndChar(int value);

// The wait after the first string: below 10 taken as 10, kept in one byte,
// and never below 10 after that either.
uint8_t NormalizeWaitInit1(int value);

// A pulse length brought into 3 to 20; `fallback` when outside.
int ValidPulseLength(int value, int fallback);

// The moves of the pulse-length scroll bars.
enum class ScrollMove { LineLeft, LineRight, PageLeft, PageRight, Thumb, Top, Bottom };
// The new length after a move; `thumb` is the thumb position for Thumb.
int ScrollPulseLength(int value, ScrollMove move, int thumb = 0);

}  // namespace corvil::comm
