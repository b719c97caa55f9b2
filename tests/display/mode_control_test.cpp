// Mode switches, font changes, resizing and the colour command, through the
// real page: the page switches, the window side follows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "display/headless_window.h"
#include "display/mode_control.h"
#include "display/page_view.h"
#include "display/rendering_host.h"
#include "resources/ids.h"
#include "shell/settings/key_access.h"
#include "terminal/page.h"
#include "tests/display/render_fixture.h"
#include "tests/shell/settings/key_names.h"

namespace corvil::display {
namespace {

namespace fs = std::filesystem;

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
  ModeSwitch()
      : page(host),
        view(page),
        renderer(view, testing_support::BuildGlyphs(), surface),
        modes(renderer, window) {}

  void SetUp() override {
    home_ = fs::path(CORVIL_TEST_TMP) / "display" /
            testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(home_);
    fs::create_directories(home_);
    setenv("CORVIL_HOME", home_.c_str(), 1);
    settings::UseStringSource(&names_);
    window.entry_section = "Annuaire";
    window.entry_name = "Annuaire";
    host.UseRenderer(&renderer);
    host.modes = &modes;
  }
  void TearDown() override { settings::UseStringSource(nullptr); }

  void Switch(int mode) { page.SwitchMode(mode); }
  int Int(int key, std::string_view section =
                       "D\xE9"
                       "faut") {
    return settings::ReadIntKey(section, key, -1);
  }

  QuietHost host;
  terminal::Page page;
  PageView view;
  Surface surface;
  Renderer renderer;
  HeadlessWindow window;
  ModeControl modes;

 private:
  fs::path home_;
  settings::TableSource names_{[] {
    auto t = settings::testing_names::KeyNames();
    t[str::TerminalVideotex] = "Terminal Vid\xE9otex";
    t[mode::Unix] = "Terminal Unix\xAE";
    return t;
  }()};
};

// 140 -> 141 -> 140 keeps FontSize; the window, caption and menu follow.
TEST_F(ModeSwitch, VideotexAndBackKeepsTheSize) {
  settings::WriteIntKey(
      "D\xE9"
      "faut",
      str::KeyFontSize, 2);
  modes.Start(mode::Videotex40);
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
  EXPECT_EQ(Int(str::KeyFontSize), 2);
}

// An open keypad is closed for the switch and opened again when the entry
// keeps it on.
TEST_F(ModeSwitch, KeypadClosesAndReopens) {
  Switch(mode::Videotex40);
  window.keypad_open = true;
  Switch(mode::Videotex80);
  EXPECT_EQ(window.commands[cmd::FunctionKeys], 2);
  EXPECT_TRUE(window.keypad_open);
  EXPECT_EQ(Int(str::KeyFunctionKey, "Annuaire"), 1);
  Switch(mode::Videotex80);  // the same mode: nothing to close
  EXPECT_EQ(window.commands[cmd::FunctionKeys], 2);
}

TEST_F(ModeSwitch, ResizingSnapsTheVideotexSize) {
  modes.Start(mode::Videotex40);
  Switch(mode::Videotex40);
  EXPECT_EQ(window.client_size, QSize(320, 250));
  modes.ClientResized({330, 260});  // ignored during start-up
  EXPECT_EQ(window.client_size, QSize(320, 250));
  modes.FinishStartup();
  modes.ClientResized({330, 260});
  EXPECT_EQ(window.client_size, QSize(480, 375));
  EXPECT_EQ(Int(str::KeyFontSize), 2);
  modes.ClientResized({480, 375});
  EXPECT_EQ(renderer.videotex_size(), 2);
  modes.ClientResized({700, 375});
  EXPECT_EQ(window.client_size, QSize(640, 500));
  EXPECT_EQ(Int(str::KeyFontSize), 3);

  Switch(mode::Unix);  // no snapping in 80 columns
  const QSize fixed = window.client_size;
  modes.ClientResized({320, 250});
  EXPECT_EQ(window.client_size, fixed);
}

// The window can be resized between the smallest and the largest 40-column
// page once start-up has finished, and never in 80 columns: no size beyond
// the page, maximised or not.
TEST_F(ModeSwitch, TheWindowsSizeLimitsFollowTheMode) {
  modes.Start(mode::Videotex40);
  Switch(mode::Videotex40);
  EXPECT_EQ(window.client_minimum, QSize(320, 250));
  EXPECT_EQ(window.client_maximum, QSize(320, 250));  // during start-up
  modes.FinishStartup();
  EXPECT_EQ(window.client_minimum, QSize(320, 250));
  EXPECT_EQ(window.client_maximum, QSize(640, 500));
  modes.ClientResized({400, 300});  // grown: the middle size
  EXPECT_EQ(window.client_size, QSize(480, 375));
  EXPECT_EQ(window.client_maximum, QSize(640, 500));
  Switch(mode::Unix);
  EXPECT_EQ(window.client_minimum, window.client_size);
  EXPECT_EQ(window.client_maximum, window.client_size);
  Switch(mode::Videotex40);
  EXPECT_EQ(window.client_minimum, QSize(320, 250));
  EXPECT_EQ(window.client_maximum, QSize(640, 500));
}

TEST_F(ModeSwitch, ApplyFontInTheTextModesWritesItsKeys) {
  Switch(mode::Bbs);
  modes.ApplyFont({-20, 700, true, "DejaVu Sans Mono"});
  EXPECT_EQ(Int(str::KeyPcFontHeight), 20);
  EXPECT_EQ(Int(str::KeyPcFontWeight), 700);
  EXPECT_EQ(Int(str::KeyPcFontItalic), 1);
  EXPECT_EQ(settings::ReadStringKey("D\xE9"
                                    "faut",
                                    str::KeyPcFaceName, "", 32),
            "DejaVu Sans Mono");
  EXPECT_GE(renderer.cell().height, 20);
  EXPECT_EQ(window.client_size, QSize(80 * renderer.cell().width, 25 * renderer.cell().height));
  // The font comes back from the settings at the next switch.
  Switch(mode::Videotex40);
  Switch(mode::Bbs);
  EXPECT_GE(renderer.cell().height, 20);
}

TEST_F(ModeSwitch, ColourCommandSwitchesTables) {
  Switch(mode::Videotex40);
  renderer.SettleGrey(DisplayDepth::TrueColour);
  modes.ColourCommand();
  EXPECT_TRUE(renderer.palette().grey());
  EXPECT_FALSE(window.checked[cmd::Colours]);
  EXPECT_TRUE(
      settings::ReadFlagKey("D\xE9"
                            "faut",
                            str::KeyGrayScreen));
  modes.ColourCommand();
  EXPECT_FALSE(renderer.palette().grey());
  EXPECT_TRUE(window.checked[cmd::Colours]);
  EXPECT_FALSE(
      settings::ReadFlagKey("D\xE9"
                            "faut",
                            str::KeyGrayScreen));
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
