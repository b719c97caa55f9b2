// Streams decoded by the terminal and drawn as they arrive: the pixels drawn
// cell by cell, scroll by scroll, equal a repaint of the resulting page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/headless_window.h"
#include "display/mode_control.h"
#include "display/page_view.h"
#include "display/rendering_host.h"
#include "terminal/terminal.h"
#include "tests/display/render_fixture.h"

namespace corvil::display {
namespace {

class FeedHost : public RenderingHost<> {
 public:
  std::vector<uint8_t> input;
  size_t pos = 0;
  ModeControl* modes = nullptr;
  int NextByte(int) override { return pos < input.size() ? input[pos++] : -1; }
  bool InputWaiting() override { return pos < input.size(); }
  void ModeChanged(int mode) override {
    if (modes) modes->ModeChanged(mode);
  }
};

class StreamDrawing : public testing::Test {
 protected:
  StreamDrawing()
      : terminal(host),
        view(terminal.page),
        renderer(view, testing_support::BuildGlyphs(), surface),
        modes(renderer, window) {
    host.UseRenderer(&renderer);
    host.modes = &modes;
    renderer.DropSplash(false);
    modes.ModeChanged(terminal.page.mode());
  }

  void Feed(const std::string& bytes) {
    host.input.assign(bytes.begin(), bytes.end());
    host.pos = 0;
    while (host.pos < host.input.size()) terminal.decoder.DecodeByte(host.input[host.pos++]);
    terminal.page.FlushText();
  }
  // The drawing so far, against a repaint of the page from its cells.
  void ExpectLikeRepaint(const char* what) {
    const QImage drawn = surface.image().copy();
    renderer.RedrawAll();
    EXPECT_EQ(drawn, surface.image()) << what;
  }

  FeedHost host;
  terminal::Terminal terminal;
  PageView view;
  Surface surface;
  Renderer renderer;
  HeadlessWindow window;
  ModeControl modes;
};

TEST_F(StreamDrawing, VideotexDrawnAsItArrives) {
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"colours and serial background",
       "\x0c\x1b\x41Rouge \x1b\x54 fond bleu\x1b\x42 vert\x0d\x0a\x1b\x5d inverse \x1b\x5c normal"},
      {"double height on row 5 and double size",
       "\x0c\x1f\x45\x41\x1b\x4dHAUT\x1b\x4fGRAND\x1b\x4c normal"},
      {"mosaics, disjoint and REP", "\x0c\x0e\x1b\x46\x7f\x12\x50\x1b\x5a\x7f\x12\x48\x0f abc"},
      {"underline with delimiters", "\x0c\x1b\x5a \x41\x42\x43\x1b\x59 \x44\x45"},
      {"roll mode scrolling", std::string("\x0c\x1b\x3a\x69\x43") + std::string(30, 'L') +
                                  "\x0a\x0a\x0a\x0a" + std::string(1, '\x1f') + "\x58\x41" +
                                  std::string(100, 'x') + "\x0a\x0a\x0a\x0a\x0b\x0b"},
      // Rolled rows turn the surface: glyphs of two rows then cross the
      // place where its stored rows wrap.
      {"double height and status row while rolling",
       std::string("\x0c\x1f\x40\x41STATUT\x0a\x1b\x3a\x69\x43\x1f\x58\x41\x1b\x4dHAUT") +
           "\x0d\x0a\x1b\x4fGRAND\x0d\x0a\x0a\x1f\x56\x41\x1b\x4d"
           "BAS\x1f\x58\x45\x0b\x0bXY"},
      {"erase to the end of the row", "\x0c" + std::string(80, 'E') + "\x1f\x41\x45\x18"},
      // The two halves of a double-height glyph are drawn in one piece only
      // when they share colours and character.
      {"double height whose upper half lies on another background",
       "\x0c\x1f\x44\x41\x1b\x54 abcdefghij\x1f\x45\x43\x1b\x4d\x1b\x42HAUT\x1b\x4f\x1b\x5dGR"},
      {"stacked double-height rows",
       "\x0c\x1f\x43\x41\x1b\x4dXY\x1f\x44\x41\x1b\x4dZW\x1f\x45\x41\x1b\x4fQ"},
      {"double height underlined, over double width",
       "\x0c\x1f\x47\x41\x1b\x4eLARGE\x1f\x48\x41\x1b\x4d\x1b\x5a SOUS\x1b\x59 LIGNE"},
  };
  for (const Case& c : cases) {
    Feed(c.bytes);
    ExpectLikeRepaint(c.what);
  }
}

// A glyph downloaded for a code already shown appears in its cells at once.
TEST_F(StreamDrawing, DownloadedGlyphAppearsAtOnce) {
  // Designate G'0 as downloadable, write 'A' twice, then load a glyph for it.
  Feed("\x0c\x1b\x28\x20\x42\x41\x41");
  std::string load = "\x1f\x23\x20\x20\x20\x42\x49\x1f\x23\x41\x30";
  for (int i = 0; i < 14; ++i) load += static_cast<char>(i < 4 ? 0x7F : 0x40);  // rows 0-2 lit
  load += "\x1f\x41\x41";
  Feed(load);
  ASSERT_TRUE(terminal.page.glyph(0x41 - 0x21).defined);
  ASSERT_TRUE(terminal.page.Attr(1, 1) & terminal::attr::kDownloadable);
  // The cell shows the new glyph: its top rows lit, the rest clear.
  const glyphs::CellSize c = renderer.cell();
  EXPECT_EQ(surface.Pixel(c.width + 1, c.height) | 0xFF000000, testing_support::kWhite);
  EXPECT_EQ(surface.Pixel(c.width + 1, c.height + 5) | 0xFF000000, testing_support::kBlack);
  ExpectLikeRepaint("downloaded glyph");
}

TEST_F(StreamDrawing, TextModesDrawnAsTheyArrive) {
  Feed("\x1b\x3a\x31\x7d");  // to mode 142
  ASSERT_EQ(terminal.page.mode(), mode::Unix);
  Feed(
      "\x1b[2J\x1b[H\x1b[1;31mRouge\x1b[0m "
      "normal\r\n\x1b[4msouligne\x1b[0m\r\n\x1b[7minverse\x1b[0m");
  ExpectLikeRepaint("SGR");
  Feed("\x1b[5;10Habcdefghij\x1b[5;12H\x1b[3@\x1b[5;5H\x1b[2P\x1b[3;1H\x1b[2L\x1b[1M");
  ExpectLikeRepaint("insert, delete, lines");
  std::string lines;
  for (int i = 0; i < 40; ++i) lines += "ligne " + std::to_string(i) + "\r\n";
  Feed(lines);
  ExpectLikeRepaint("scrolling");
  // Text held while part of the page is repainted in other colours.
  Feed("\x1b[1;1H\x1b[32mvert \x1b[44mfond bleu\r\n\x1b[0mnormal\x1b[33m jaune");
  renderer.RedrawRect(0, 0, 3, 20);
  ExpectLikeRepaint("a repaint while text is held");
}

// The extended emulation repaints a region scrolled in colour and a region
// that ends above the last row: held, then drawn as a repaint would.
TEST_F(StreamDrawing, ExtendedRegionsScrolledInColourDrawnAsTheyArrive) {
  for (const int mode : {mode::Unix, mode::Bbs}) {
    terminal.page.SwitchMode(mode);  // as the menu's mode command does
    ASSERT_EQ(terminal.page.mode(), mode);
    terminal.page.SetExtended(true);
    std::string lines = "\x1b[2J\x1b[H\x1b[44;33m";
    for (int i = 0; i < 30; ++i) lines += "bleu " + std::to_string(i) + "\r\n";
    lines += "\x1b[5;12r\x1b[12;1H\x1b[41m";
    for (int i = 0; i < 10; ++i) lines += "rouge " + std::to_string(i) + "\n";
    lines += "\x1b[r\x1b[0m\x1b[3;1H\x1b[2L\x1b[K fin";
    Feed(lines);
    ExpectLikeRepaint(mode == mode::Unix ? "mode 142" : "mode 143");
    terminal.page.SetExtended(false);
  }
}

}  // namespace
}  // namespace corvil::display
