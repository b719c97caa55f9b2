// The start parameters: the text the host writes into the text area before
// it posts Corvil_Start to a worker, "%hd %d %x %hd %d %d \"%s\"".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvil::transfer {

struct StartParams {
  int protocol = 0;  // the protocol's menu command
  bool receive = false;
  std::uint32_t speed = 0;  // bit/s of the port, written in hexadecimal
  int modemType = 502;      // 501 to 504; a worker presets the Minitel until told
  bool eightBit = false;    // the port's byte size is 8
  bool sound = false;       // sound effects on
  std::string entryName;    // the current directory entry (Windows-1252)
};

std::string FormatStartParams(const StartParams& p);

// Reads the six numbers and, with `withText`, the text between the next two
// double quotes. Fields that are missing keep their defaults.
StartParams ParseStartParams(std::string_view text, bool withText);

}  // namespace corvil::transfer
