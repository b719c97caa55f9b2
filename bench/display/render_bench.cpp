// The renderer's speed: a full repaint of a 40 x 25 page of mixed cells and
// of an 80 x 25 text page, and a Videotex stream decoded and drawn cell by
// cell as it arrives.
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "display/glyph_font.h"
#include "display/headless_window.h"
#include "display/mode_control.h"
#include "display/page_view.h"
#include "display/rendering_host.h"
#include "terminal/terminal.h"

namespace {

using namespace corvil;

const glyphs::GlyphFont& Glyphs() {
  static const glyphs::GlyphFont font = [] {
    glyphs::GlyphFont f;
    f.Load(std::string(CORVIL_RUN_DIR) + "/CVILFONT.FON");
    return f;
  }();
  return font;
}

class FeedHost : public display::RenderingHost<> {
 public:
  const std::string* input = nullptr;
  size_t pos = 0;
  display::ModeControl* modes = nullptr;
  int NextByte(int) override {
    return pos < input->size() ? static_cast<uint8_t>((*input)[pos++]) : -1;
  }
  bool InputWaiting() override { return pos < input->size(); }
  void ModeChanged(int mode) override {
    if (modes) modes->ModeChanged(mode);
  }
};

// The terminal, the renderer and a headless window, as the program has them.
struct Setup {
  FeedHost host;
  terminal::Terminal terminal{host};
  display::PageView view{terminal.page};
  display::Surface surface;
  display::Renderer renderer{view, Glyphs(), surface};
  display::HeadlessWindow window;
  display::ModeControl modes{renderer, window};

  Setup() {
    host.UseRenderer(&renderer);
    host.modes = &modes;
    renderer.DropSplash(false);
    modes.ModeChanged(terminal.page.mode());
  }
  void Feed(const std::string& bytes) {
    host.input = &bytes;
    host.pos = 0;
    while (host.pos < bytes.size())
      terminal.decoder.DecodeByte(static_cast<uint8_t>(bytes[host.pos++]));
    terminal.page.FlushText();
  }
};

// A page of every kind of cell: text in colours, serial backgrounds,
// mosaics both ways, double width, height and size, underline, inverse.
std::string MixedVideotexPage() {
  std::string s = "\x0c";
  const std::string text = "Corvil: une page Videotex de toutes sortes ";
  for (int row = 1; row <= 24; ++row) {
    s += "\x1f";
    s += static_cast<char>(0x40 + row);
    s += "\x41";
    switch (row % 6) {
      case 0:
        s += "\x1b\x41\x1b\x54 " + text.substr(0, 38);
        break;
      case 1:
        s += "\x0e\x1b\x46\x7f\x23\x35\x1b\x5a\x7f\x6b\x3c\x12\x60\x0f";
        break;
      case 2:
        s += "\x1b\x4e" + text.substr(0, 19);
        break;
      case 3:
        s += "\x1b\x4d\x1b\x43" + text.substr(0, 38) + "\x1b\x4c";
        break;
      case 4:
        s += "\x1b\x5a \x1b\x42" + text.substr(0, 20) + "\x1b\x59 \x1b\x5d inverse";
        break;
      case 5:
        s += "\x1b\x4f" + text.substr(0, 19) + "\x1b\x4c";
        break;
    }
  }
  return s;
}

void BM_Repaint40x25(benchmark::State& state) {
  Setup setup;
  setup.Feed(MixedVideotexPage());
  const QRect all = setup.surface.rect();
  for (auto _ : state) {
    setup.renderer.Repaint(all);
    benchmark::DoNotOptimize(setup.surface.image().constBits());
  }
}
BENCHMARK(BM_Repaint40x25)->Unit(benchmark::kMicrosecond);

void BM_Repaint80x25(benchmark::State& state) {
  Setup setup;
  setup.Feed("\x1b\x3a\x31\x7d");  // to mode 142
  std::string page = "\x1b[2J\x1b[H";
  for (int row = 1; row <= 24; ++row)
    page += "\x1b[" + std::to_string(row + 1) + ";1H\x1b[3" + std::to_string(row % 8) + ";4" +
            std::to_string((row + 3) % 8) + "m" + std::string(30, 'a' + row % 26) + "\x1b[0m" +
            std::string(20, ' ') + "\x1b[1;4mstatus " + std::to_string(row) + "\x1b[0m" +
            std::string(22, '.');
  setup.Feed(page);
  const QRect all = setup.surface.rect();
  for (auto _ : state) {
    setup.renderer.Repaint(all);
    benchmark::DoNotOptimize(setup.surface.image().constBits());
  }
}
BENCHMARK(BM_Repaint80x25)->Unit(benchmark::kMicrosecond);

// Decoding and drawing: every cell is drawn as it arrives, at FontSize
// 1 (8 x 10 cells), 2 (12 x 15) and 3 (16 x 20).
void BM_DecodeAndRenderVideotex(benchmark::State& state) {
  Setup setup;
  setup.renderer.SetVideotexSize(static_cast<int>(state.range(0)));
  setup.renderer.FitSurface();
  std::string stream;
  while (stream.size() < (1u << 20)) stream += MixedVideotexPage();
  for (auto _ : state) setup.Feed(stream);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_DecodeAndRenderVideotex)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// Rolling: in roll mode every line feed on the last row moves rows 1-24 up
// one row and clears the last.
void BM_DecodeAndRenderVideotexRoll(benchmark::State& state) {
  Setup setup;
  setup.renderer.SetVideotexSize(static_cast<int>(state.range(0)));
  setup.renderer.FitSurface();
  std::string stream = "\x0c\x1b\x3a\x69\x43\x1f\x58\x41";  // roll mode, row 24
  const std::string line = "Corvil: une ligne de texte qui defile   ";
  while (stream.size() < (1u << 20)) {
    stream += "\x0d\x0a\x1b\x41";
    stream += line.substr(0, 38);
  }
  for (auto _ : state) setup.Feed(stream);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_DecodeAndRenderVideotexRoll)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
