// corvil-render: decodes a recorded stream and prints the resulting page.
#include <iostream>

#include "terminal/page_dump.h"
#include "tools/corvil-render/render_options.h"
#include "tools/corvil-render/stream_host.h"

int main(int argc, char** argv) {
  using namespace corvil;
  render::RenderOptions options;
  if (const std::string error = render::ParseRenderOptions(argc, argv, options); !error.empty()) {
    std::cerr << "corvil-render: " << error << "\n" << render::kRenderUsage;
    return 2;
  }
  std::vector<uint8_t> stream;
  if (const std::string error = render::ReadStream(options.input, stream); !error.empty()) {
    std::cerr << "corvil-render: " << error << "\n";
    return 1;
  }
  render::StreamHost host(std::move(stream), options.line);
  terminal::Terminal terminal(host, options.mode);
  host.FeedAll(terminal);

  if (options.text) std::cout << terminal::DumpText(terminal.page);
  if (options.cells) std::cout << terminal::DumpCells(terminal.page);
  if (options.state) std::cout << terminal::DumpState(terminal.page);
  if (options.answers) std::cout << terminal::DumpBytes(host.answers());
  std::cout.flush();
  return std::cout ? 0 : 1;
}
