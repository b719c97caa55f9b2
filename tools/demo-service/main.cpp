// corvil-demo-service: a Videotex service of our own on a local TCP port, so
// that Corvil has something to show on a machine without a modem or network.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "tools/demo-service/pages.h"
#include "tools/demo-service/server.h"

namespace {

constexpr char kUsage[] =
    "Usage: corvil-demo-service [--port N] [--bind ADDR] [--once] [--idle SECONDS]\n"
    "                           [--visits N] [--quiet SECONDS] [--websocket]\n"
    "  or:  corvil-demo-service --pages-out DIR\n"
    "Serve Corvil's demonstration Videotex service on a local TCP port.\n"
    "\n"
    "  --port N        TCP port to listen on (default 36150; 0 picks a free one)\n"
    "  --bind ADDR     address to listen on (default 127.0.0.1)\n"
    "  --once          serve one visit, then exit\n"
    "  --idle SECONDS  end a visit after so long without a key (default 1800)\n"
    "  --visits N      visits served at once (default 32)\n"
    "  --quiet SECONDS end a connection silent for so long after it opens; with\n"
    "                  every place taken, the visit silent the longest, if for so\n"
    "                  long, gives its place to a new one (default 30)\n"
    "  --websocket     serve visits over WebSocket (ws://ADDR:PORT/) in binary frames\n"
    "  --websocket-text  the same in text frames, one character per byte\n"
    "  --pages-out DIR write every page to DIR/NAME.vdt and exit\n"
    "  --help          display this help and exit\n"
    "  --version       output version information and exit\n";

bool ParseNumber(const char* text, long min, long max, long& out) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}

// Writes the pages as a terminal would receive them on a first visit.
int WritePages(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "corvil-demo-service: cannot create %s: %s\n", dir.c_str(),
                 ec.message().c_str());
    return 1;
  }
  int status = 0;
  const corvil::demo::PageContext context;
  for (const corvil::demo::Page& page : corvil::demo::PageTable()) {
    const corvil::demo::Vdt v = page.build(context);
    for (const std::string& e : v.errors())
      std::fprintf(stderr, "corvil-demo-service: page %.*s: %s\n",
                   static_cast<int>(page.name.size()), page.name.data(), e.c_str());
    const std::filesystem::path file = dir / (std::string(page.name) + ".vdt");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const std::string bytes = v.Bytes();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::fprintf(stderr, "corvil-demo-service: cannot write %s\n", file.c_str());
      status = 1;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  corvil::demo::ServerOptions options;
  const char* pages_out = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool has_value = i + 1 < argc;
    long n = 0;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--version") {
      std::puts("corvil-demo-service (Corvil) " CORVIL_VERSION);
      return 0;
    } else if (arg == "--websocket" || arg == "--websocket-text") {
      options.websocket = true;
      options.websocket_text = arg == "--websocket-text";
    } else if (arg == "--once") {
      options.once = true;
    } else if (arg == "--port" && has_value) {
      if (!ParseNumber(argv[++i], 0, 65535, n)) {
        std::fprintf(stderr, "corvil-demo-service: bad port '%s'\n", argv[i]);
        return 2;
      }
      options.port = static_cast<int>(n);
    } else if (arg == "--idle" && has_value) {
      if (!ParseNumber(argv[++i], 1, 86400 * 7, n)) {
        std::fprintf(stderr, "corvil-demo-service: bad idle time '%s'\n", argv[i]);
        return 2;
      }
      options.idle_limit = std::chrono::seconds(n);
    } else if (arg == "--visits" && has_value) {
      if (!ParseNumber(argv[++i], 1, 4096, n)) {
        std::fprintf(stderr, "corvil-demo-service: bad number of visits '%s'\n", argv[i]);
        return 2;
      }
      options.max_sessions = static_cast<int>(n);
    } else if (arg == "--quiet" && has_value) {
      if (!ParseNumber(argv[++i], 1, 86400, n)) {
        std::fprintf(stderr, "corvil-demo-service: bad quiet time '%s'\n", argv[i]);
        return 2;
      }
      options.quiet_limit = std::chrono::seconds(n);
    } else if (arg == "--bind" && has_value) {
      options.bind = argv[++i];
    } else if (arg == "--pages-out" && has_value) {
      pages_out = argv[++i];
    } else {
      std::fprintf(stderr,
                   "corvil-demo-service: unknown or incomplete option '%s'\n"
                   "Try 'corvil-demo-service --help' for more information.\n",
                   argv[i]);
      return 2;
    }
  }
  if (pages_out) return WritePages(pages_out);
  return corvil::demo::RunServer(options);
}
