// The command line of corvil-render.
#pragma once

#include <string>

#include "terminal/host.h"

namespace corvil::render {

struct RenderOptions {
  int mode = corvil::mode::Videotex40;
  terminal::LineParams line;  // modem 504, 1200 bit/s, even parity
  bool text = false;
  bool cells = false;
  bool state = false;
  bool answers = false;
  std::string input;  // empty: standard input
};

// Fills `options` from the arguments; returns an error message, empty when
// the command line is valid. With no output asked for, --text is implied.
std::string ParseRenderOptions(int argc, const char* const* argv, RenderOptions& options);

extern const char kRenderUsage[];

}  // namespace corvil::render
