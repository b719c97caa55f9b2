// Mode switches, font changes, resizing and the colour command, through the
// real page: the page switches, the window side follows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display/headless_window.h"
#include "display/mode_control.h"
#include "display/page_view.h"
#include "display/rendering_host.h"
#include "resources/ids.h"
#include "terminal/page.h"
#include "tests/display/render_fixture.h"

namespace corvil::display {
namespace {

class QuietHost : public RenderingHost<> {
 public:
  int NextByte(int) override { return -1; }
  ModeControl* modes = nullptr;
  void ModeChanged(int mode) override {
    if (modes) modes->ModeChanged(mode);
  }
};

class ModeSwitch : public testing::Test {
 protected:
  ModeSwitch() : page(host), view(page), renderer(view, testing_support::BuildGlyphs(), surface) {}

  void SetUp() override {
    window.entry_name = "Annuaire";
    window.texts = {{str::TerminalVideotex, "Terminal Vid\xE9otex"},
                    {mode::Unix, "Terminal Unix\xAE"}};
    host.UseRenderer(&renderer);
    Begin({});
  }
  // The display's settings as its caller read them.
  void Begin(const DisplaySettings& settings) {
    modes = std::make_unique<ModeControl>(renderer, window, settings);
    host.modes = modes.get();
  }

  void Switch(int mode) { page.SwitchMode(mode); }

  QuietHost host;
  terminal::Page page;
  PageView view;
  Surface surface;
  Renderer renderer;
  HeadlessWindow window;
  std::unique_ptr<ModeControl> modes;
};

// 140 -> 141 -> 140 keeps FontSize; the window, caption and menu follow.
TEST_F(ModeSwitch, VideotexAndBackKeepsTheSize) {
  Begin({.videotex_size = 2});
  modes->Start(mode::Videotex40);
  Switch(mode::Videotex40);
  EXPECT_FALSE(renderer.splash_shown());
  EXPECT_EQ(window.client_size, QSize(480, 375));
  EXPECT_EQ(surface.size(), QSize(480, 375));
  EXPECT_EQ(window.caption, "Annuaire - Terminal Vid\xE9otex");

  Switch(mode::Unix);
  const CellSize text = renderer.terminal_font().cell;
  EXPECT_EQ(window.client_size, QSize(80 * text.width, 25 * text.height));
  EXPECT_EQ(window.key_reminder, KeyReminder::Unix);
  EXPECT_EQ(window.caption, "Annuaire - Terminal Unix\xAE");

  Switch(mode::Videotex40);
  EXPECT_EQ(window.client_size, QSize(480, 375));
  EXPECT_EQ(window.key_reminder, KeyReminder::Videotex);
  EXPECT_EQ(renderer.videotex_size(), 2);
  EXPECT_EQ(window.stored, DisplaySettings{}) << "switches change no setting";
}

// An open keypad is closed for the switch and opened again when the entry
// keeps it on.
TEST_F(ModeSwitch, KeypadClosesAndReopens) {
  Switch(mode::Videotex40);
  window.keypad_open = true;
  Switch(mode::Videotex80);
  EXPECT_EQ(window.commands[cmd::FunctionKeys], 2);
  EXPECT_TRUE(window.keypad_open);
  EXPECT_EQ(window.keypad_kept_on, 1) << "the entry keeps its keypad on";
  Switch(mode::Videotex80);  // the same mode: nothing to close
  EXPECT_EQ(window.commands[cmd::FunctionKeys], 2);
}

TEST_F(ModeSwitch, ResizingSnapsTheVideotexSize) {
  modes->Start(mode::Videotex40);
  Switch(mode::Videotex40);
  EXPECT_EQ(window.client_size, QSize(320, 250));
  modes->ClientResized({330, 260});  // ignored during start-up
  EXPECT_EQ(window.client_size, QSize(320, 250));
  modes->FinishStartup();
  modes->ClientResized({330, 260});
  EXPECT_EQ(window.client_size, QSize(480, 375));
  EXPECT_EQ(window.stored.videotex_size, 2);
  modes->ClientResized({480, 375});
  EXPECT_EQ(renderer.videotex_size(), 2);
  modes->ClientResized({700, 375});
  EXPECT_EQ(window.client_size, QSize(640, 500));
  EXPECT_EQ(window.stored.videotex_size, 3);
  EXPECT_EQ(modes->settings().videotex_size, 3);

  Switch(mode::Unix);  // no snapping in 80 columns
  const QSize fixed = window.client_size;
  modes->ClientResized({320, 250});
  EXPECT_EQ(window.client_size, fixed);
}

// The window can be resized between the smallest and the largest 40-column
// page once start-up has finished, and never in 80 columns: no size beyond
// the page, maximised or not.
TEST_F(ModeSwitch, TheWindowsSizeLimitsFollowTheMode) {
  modes->Start(mode::Videotex40);
  Switch(mode::Videotex40);
  EXPECT_EQ(window.client_minimum, QSize(320, 250));
  EXPECT_EQ(window.client_maximum, QSize(320, 250));  // during start-up
  modes->FinishStartup();
  EXPECT_EQ(window.client_minimum, QSize(320, 250));
  EXPECT_EQ(window.client_maximum, QSize(640, 500));
  modes->ClientResized({400, 300});  // grown: the middle size
  EXPECT_EQ(window.client_size, QSize(480, 375));
  EXPECT_EQ(window.client_maximum, QSize(640, 500));
  Switch(mode::Unix);
  EXPECT_EQ(window.client_minimum, window.client_size);
  EXPECT_EQ(window.client_maximum, window.client_size);
  Switch(mode::Videotex40);
  EXPECT_EQ(window.client_minimum, QSize(320, 250));
  EXPECT_EQ(window.client_maximum, QSize(640, 500));
}

TEST_F(ModeSwitch, ApplyFontInTheTextModesStoresTheModesFont) {
  Switch(mode::Bbs);
  modes->ApplyFont({-20, 700, true, "DejaVu Sans Mono"});
  const FontRequest stored{20, 700, true, "DejaVu Sans Mono"};
  EXPECT_EQ(window.stored.pc_font, stored);
  EXPECT_EQ(window.stored.ansi_font, DisplaySettings{}.ansi_font) << "the other modes keep theirs";
  EXPECT_GE(renderer.cell().height, 20);
  EXPECT_EQ(window.client_size, QSize(80 * renderer.cell().width, 25 * renderer.cell().height));
  // The font comes back at the next switch.
  Switch(mode::Videotex40);
  Switch(mode::Bbs);
  EXPECT_GE(renderer.cell().height, 20);
  // A face is kept as the settings keep it: 31 characters at most.
  modes->ApplyFont({12, 400, false, std::string(40, 'F')});
  EXPECT_EQ(window.stored.pc_font.face, std::string(31, 'F'));
  EXPECT_EQ(modes->settings().pc_font, window.stored.pc_font);
}

// The caller's settings are what the display starts with.
TEST_F(ModeSwitch, StartTakesTheStoredFontOfItsMode) {
  Begin({.videotex_size = 3, .ansi_font = {24, 400, false, "DejaVu Sans Mono"}});
  modes->Start(mode::Unix);
  EXPECT_EQ(renderer.videotex_size(), 3);
  Switch(mode::Unix);
  EXPECT_GE(renderer.cell().height, 24);
  EXPECT_EQ(window.client_size, QSize(80 * renderer.cell().width, 25 * renderer.cell().height));
}

TEST_F(ModeSwitch, CaretFollowsFocusAndMode) {
  window.focus = true;
  Switch(mode::Videotex40);
  EXPECT_TRUE(renderer.caret().exists);
  EXPECT_FALSE(renderer.caret().shown);  // the Videotex cursor starts off
  EXPECT_EQ(renderer.caret().rect, QRect(0, 10, 8, 10));
  Switch(mode::Unix);
  EXPECT_TRUE(renderer.caret().shown);
  EXPECT_EQ(renderer.caret().rect.height(), 1);
}

}  // namespace
}  // namespace corvil::display
