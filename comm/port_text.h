// The line parameters of a directory entry: the speed table, the formats and
// parities the directory offers, and the `Port` text that stores them, such
// as "COM2:9600,n,8,1" (port, speed, parity letter, data bits, stop bits).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shell/platform/line_settings.h"

namespace corvil::comm {

struct SpeedRow {
  const char* text;  // as the directory lists it
  uint32_t stored;   // the stored rate; the three above 0xFFFF are codes
};

// The twelve speeds in the order of the directory's list.
std::span<const SpeedRow> SpeedTable();
// The row of a speed text or of a rate in bits per second; -1 when none.
int FindSpeedText(std::string_view text);
int FindSpeedRate(uint32_t bits_per_second);
// The rate in bits per second of a row.
uint32_t SpeedRate(int row);

// The formats list "7 bits", "8 bits": the data bits are the index + 7.
constexpr int kFirstDataBits = 7;
constexpr const char* kFormatTexts[] = {"7 bits", "8 bits"};

// The parity letter of the `Port` text for each parity, as the directory
// writes it.
char ParityLetter(platform::Parity parity);
// 'n', 'o', 'e' in either case; none for any other letter.
std::optional<platform::Parity> ParityOfLetter(char letter);

// What a `Port` text says, read from its fourth character as
// "port:speed,parity,databits". `fields` counts the leading fields that were
// there; the others keep the defaults of "1200,E,7,1".
struct PortText {
  int fields = 0;
  unsigned port = 0;
  uint32_t speed = 1200;
  char parity = 'E';
  unsigned data_bits = 7;
};
PortText ParsePortText(std::string_view text);

// The parameters given to a port that has none stored.
constexpr std::string_view kDefaultParameters = "1200,E,7,1";

// The line that an opened port gets from its entry's `Port` text.
struct LinePlan {
  // The device name with the parameters the line is built from: the stored
  // speed, except 75 and 38400 or more, which are built as 1200 and set after.
  std::string device_text;
  // Set when the entry had no `Port` text: the text to store for it.
  std::string write_back;
  // The rate to set: the stored speed when the table has it, else 1200.
  uint32_t rate = 1200;
  // None when the parameters make no line (a parity letter other than n, o,
  // e; data bits other than 7 and 8).
  std::optional<platform::LineSettings> line;
};
// `port_number` is the port that opened, which is not always the one the text
// names: a default entry whose port is missing falls back to another.
LinePlan PlanLine(int port_number, std::string_view port_text);

// The `Port` text the directory saves: "COM2:9600,n,8,1".
std::string FormatPortText(int port_number, std::string_view speed_text, platform::Parity parity,
                           int data_bits);

// "COM2": the port's name in the directory's list and to the driver.
std::string PortName(int port_number);

}  // namespace corvil::comm
