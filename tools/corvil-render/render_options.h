// The command line of corvil-render.
#pragma once

#include <string>

#include "terminal/host.h"

namespace corvil::render {

struct RenderOptions {
  int mode = corvil::mode::Videotex40;
  terminal::LineParams line;  // modem 504, 1200 bit/s, even parity
  bool extended = false;      // the extended emulation of modes 142 and 143
  bool text = false;
  bool cells = false;
  bool state = false;
  bool answers = false;
  // --png: the client area as drawn while the stream arrived.
  std::string png;
  int font_size = 1;     // the Videotex cell size, 1-3
  bool grey = false;     // the grey table of the Videotex colours
  bool repaint = false;  // repaint the whole page from the cells at the end
  std::string input;     // empty: standard input
  bool help = false;     // --help: print the usage and exit
  bool version = false;  // --version
};

// Fills `options` from the arguments; returns an error message, empty when
// the command line is valid. --help and --version end the parsing. With no
// output asked for (neither --png), --text is implied.
std::string ParseRenderOptions(int argc, const char* const* argv, RenderOptions& options);

extern const char kRenderUsage[];

}  // namespace corvil::render
