#include "tools/corvil-render/render_options.h"

#include <charconv>
#include <string_view>

namespace corvil::render {

const char kRenderUsage[] =
    "Usage: corvil-render [OPTION]... [FILE]\n"
    "Decode the byte stream in FILE (standard input without FILE or with -) as if\n"
    "received on a line that closes at its end, and print the page.\n"
    "\n"
    "  --mode 140|141|142|143     display mode at start (default 140, Videotex 40 col.)\n"
    "  --modem 501|502|503|504    line equipment (default 504)\n"
    "  --speed N                  line speed in bit/s (default 1200)\n"
    "  --parity n|o|e             line parity (default e)\n"
    "  --extended                 modes 142 and 143 with the extended VT102 / ANSI\n"
    "                             emulation, as a server with ExtendedTerminal=1\n"
    "  --text                     print the row text (the default output)\n"
    "  --cells                    print every cell with its attributes\n"
    "  --state                    print the decoder's state\n"
    "  --answers                  print the bytes the terminal answered\n"
    "  --png OUT.png              write the client area as drawn while the stream\n"
    "                             arrived (40 columns at --font-size, the terminal\n"
    "                             fonts in 80 columns)\n"
    "  --font-size 1|2|3          Videotex cell size for --png (default 1)\n"
    "  --grey                     the grey Videotex colours for --png\n"
    "  --repaint                  draw the whole page again at the end for --png\n"
    "  --help                     display this help and exit\n"
    "  --version                  output version information and exit\n";

namespace {

bool ToLong(std::string_view s, long& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

std::string ParseRenderOptions(int argc, const char* const* argv, RenderOptions& o) {
  bool have_input = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&](std::string_view& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    std::string_view v;
    long n = 0;
    if (arg == "--help" || arg == "--version") {
      (arg == "--help" ? o.help : o.version) = true;
      return {};
    } else if (arg == "--text") {
      o.text = true;
    } else if (arg == "--cells") {
      o.cells = true;
    } else if (arg == "--state") {
      o.state = true;
    } else if (arg == "--answers") {
      o.answers = true;
    } else if (arg == "--png") {
      if (!value(v) || v.empty()) return "--png takes an output file";
      o.png = std::string(v);
    } else if (arg == "--font-size") {
      if (!value(v) || !ToLong(v, n) || n < 1 || n > 3) return "--font-size takes 1, 2 or 3";
      o.font_size = static_cast<int>(n);
    } else if (arg == "--extended") {
      o.extended = true;
    } else if (arg == "--grey") {
      o.grey = true;
    } else if (arg == "--repaint") {
      o.repaint = true;
    } else if (arg == "--mode") {
      if (!value(v) || !ToLong(v, n) || n < mode::Videotex40 || n > mode::Bbs)
        return "--mode takes 140, 141, 142 or 143";
      o.mode = static_cast<int>(n);
    } else if (arg == "--modem") {
      if (!value(v) || !ToLong(v, n) || n < modem::Direct || n > modem::Hayes)
        return "--modem takes 501, 502, 503 or 504";
      o.line.modem_type = static_cast<int>(n);
    } else if (arg == "--speed") {
      if (!value(v) || !ToLong(v, n) || n <= 0) return "--speed takes a line speed in bit/s";
      o.line.speed = n;
    } else if (arg == "--parity") {
      if (!value(v) || (v != "n" && v != "o" && v != "e")) return "--parity takes n, o or e";
      o.line.parity = v == "n"   ? terminal::Parity::None
                      : v == "o" ? terminal::Parity::Odd
                                 : terminal::Parity::Even;
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      return "unknown option " + std::string(arg);
    } else if (have_input) {
      return "only one input file may be given";
    } else {
      have_input = true;
      o.input = arg == "-" ? "" : std::string(arg);
    }
  }
  if (!o.text && !o.cells && !o.state && !o.answers && o.png.empty()) o.text = true;
  return {};
}

}  // namespace corvil::render
