// The macro windows, driven as a user would through the automation hooks:
// the bar with its titles, its level scroll bar, its close and its creation
// owed while the main window is an icon; the definitions dialog with its
// special keys and its saving; the progress window; the prompts.
#include "automation/macro_windows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <string>
#include <vector>

#include "automation/macro_bar.h"
#include "automation/macro_definitions.h"
#include "automation/macro_file.h"
#include "automation/page_windows.h"
#include "fake_host.h"
#include "resources/ids.h"
#include "shell/platform/automation_hooks.h"
#include "shell/platform/clipboard.h"
#include "shell/platform/dialog.h"
#include "shell/platform/main_window.h"
#include "shell/settings/directories.h"
#include "shell/settings/key_access.h"
#include "tests/shell/platform/windows_fixture.h"

namespace corvil::automation {
namespace {

namespace pa = platform::automation;
namespace wm = platform::wm;
using platform::Hwnd;

class LibraryText : public settings::StringSource {
 public:
  explicit LibraryText(const platform::ResourceLibrary& l) : library_(l) {}
  std::string Text(int id) const override { return std::string(library_.String(id)); }

 private:
  const platform::ResourceLibrary& library_;
};

class BarHost : public MacroBarHost {
 public:
  int level = 0;
  bool running = false;
  int cancels = 0, beeps = 0;
  std::vector<int> levels_set;
  int Level() override { return level; }
  void SetLevel(int l) override {
    level = l;
    levels_set.push_back(l);
  }
  bool MacroRunning() override { return running; }
  void CancelMacro() override { ++cancels; }
  std::string EntryName() override { return "Serveur"; }
  void PositionKeys(int* x, int* y) override {
    *x = str::KeyVXPosMacro;
    *y = str::KeyVYPosMacro;
  }
  void Beep() override { ++beeps; }
};

class MacroWindowsTest : public platform::WindowsTest {
 protected:
  void SetUp() override {
    ASSERT_NE(library, nullptr);
    // Each test keeps its own macro file.
    setenv("CORVIL_HOME", testing::TestDir().c_str(), 1);
    text = std::make_unique<LibraryText>(*library);
    settings::UseStringSource(text.get());
    main = platform::CreateMainWindow("Corvil", [this](Hwnd h, uint16_t m, uint16_t w, uint32_t l) {
      if (m == wm::Command) commands.push_back(w);
      return platform::DefWindowProc(h, m, w, l);
    });
    made.push_back(main);
    platform::ShowWindow(main, platform::ShowCommand::Normal);
    context = WindowContext{main, library.get(), "CORVIL.HLP"};
  }
  void TearDown() override {
    WindowsTest::TearDown();
    settings::UseStringSource(nullptr);
  }
  std::string Dump(int dialog) { return pa::DumpDialog(pa::FindDialog(dialog)); }

  Hwnd main = 0;
  WindowContext context;
  std::unique_ptr<LibraryText> text;
  std::vector<int> commands;
};

TEST(MacroBarLevels, ScrollActions) {
  namespace sb = platform::sb;
  struct Case {
    int from;
    uint16_t code;
    int position, to;
  };
  const Case cases[] = {
      {10, sb::LineDown, 0, 11},       {30, sb::LineDown, 0, 30},    {10, sb::PageDown, 0, 11},
      {10, sb::LineUp, 0, 9},          {1, sb::LineUp, 0, 1},        {1, sb::PageUp, 0, 1},
      {10, sb::ThumbPosition, 17, 17}, {10, sb::Top, 0, 1},          {10, sb::Bottom, 0, 30},
      {10, sb::EndScroll, 0, 10},      {10, sb::ThumbTrack, 20, 10},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScrolledMacroLevel(c.from, c.code, c.position), c.to) << c.from << " " << c.code;
}

TEST_F(MacroWindowsTest, TheBarShowsTheLevelsTitlesAndFollowsItsScrollBar) {
  SaveMacro(12, 3, {"Douze-quatre", "x"});
  SaveMacro(13, 0, {"Treize", "y"});
  BarHost host;
  MacroBar bar(context, host);
  bar.Refresh();
  EXPECT_EQ(bar.hwnd(), 0) << "no bar at level 0";
  host.level = 12;
  bar.Refresh();
  ASSERT_NE(bar.hwnd(), 0);
  EXPECT_EQ(platform::GetWindowText(bar.hwnd()), "Serveur - Macros niveau 12");
  std::string dump = Dump(dlg::MacroBar);
  EXPECT_NE(dump.find("404 button \"Douze-quatre\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("pos 12 range 1..30"), std::string::npos) << dump;

  ASSERT_TRUE(pa::Scroll(bar.hwnd(), ctl::macrobar::Level, "down"));
  EXPECT_EQ(host.level, 13);
  EXPECT_EQ(platform::GetWindowText(bar.hwnd()), "Serveur - Macros niveau 13");
  dump = Dump(dlg::MacroBar);
  EXPECT_NE(dump.find("401 button \"Treize\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("404 button \"\""), std::string::npos) << dump;

  ASSERT_TRUE(pa::Scroll(bar.hwnd(), ctl::macrobar::Level, "bottom"));
  host.levels_set.clear();
  ASSERT_TRUE(pa::Scroll(bar.hwnd(), ctl::macrobar::Level, "down"));
  EXPECT_EQ(host.level, 30);
  EXPECT_TRUE(host.levels_set.empty()) << "no change at level 30";
  ASSERT_TRUE(pa::Scroll(bar.hwnd(), ctl::macrobar::Level, "5"));
  EXPECT_EQ(host.level, 5);

  // Refused while a macro runs.
  host.running = true;
  ASSERT_TRUE(pa::Scroll(bar.hwnd(), ctl::macrobar::Level, "up"));
  EXPECT_EQ(host.level, 5);
  EXPECT_EQ(host.beeps, 1);

  // A button runs its macro of the current level: its command, parameter 0.
  ASSERT_TRUE(pa::Press(bar.hwnd(), cmd::Macro1 + 2));
  RunFor(50);
  EXPECT_EQ(commands, std::vector<int>{cmd::Macro1 + 2});

  host.level = 0;
  bar.Refresh();
  EXPECT_EQ(bar.hwnd(), 0);
}

TEST_F(MacroWindowsTest, TheBarKeepsItsPlaceInTheEntrysSection) {
  BarHost host;
  host.level = 1;
  {
    MacroBar bar(context, host);
    bar.Refresh();
    ASSERT_NE(bar.hwnd(), 0);
    platform::MoveWindow(bar.hwnd(), 123, 45);
    RunUntil([] { return settings::ReadIntKey("Serveur", str::KeyVYPosMacro, 0) == 45; });
    EXPECT_EQ(settings::ReadIntKey("Serveur", str::KeyVXPosMacro, 0), 123);
  }
  MacroBar again(context, host);
  again.Refresh();
  ASSERT_NE(again.hwnd(), 0);
  RunFor(50);
  const platform::Rect r = platform::GetWindowRect(again.hwnd());
  EXPECT_EQ(r.left, 123);
  EXPECT_EQ(r.top, 45);

  // A place off the screen across is ignored across only.
  settings::WriteIntKey("Serveur", str::KeyVXPosMacro, 5000);
  settings::WriteIntKey("Serveur", str::KeyVYPosMacro, 60);
  again.Place();
  RunFor(50);
  EXPECT_EQ(platform::GetWindowRect(again.hwnd()).left, 123);
  EXPECT_EQ(platform::GetWindowRect(again.hwnd()).top, 60);
}

TEST_F(MacroWindowsTest, ClosingTheBarCancelsARunningMacroOrRemovesTheLevel) {
  BarHost host;
  host.level = 4;
  MacroBar bar(context, host);
  bar.Refresh();
  ASSERT_NE(bar.hwnd(), 0);
  host.running = true;
  platform::SendMessage(bar.hwnd(), wm::Close, 0, 0);
  EXPECT_EQ(host.cancels, 1);
  EXPECT_EQ(host.level, 4) << "the level stays";
  host.running = false;
  platform::SendMessage(bar.hwnd(), wm::Close, 0, 0);
  EXPECT_EQ(host.level, 0);
  RunFor(50);
  EXPECT_EQ(commands, std::vector<int>{cmd::MacroBarRefresh});
}

TEST_F(MacroWindowsTest, WindowsAskedForWhileMinimisedOpenOnRestore) {
  BarHost host;
  host.level = 2;
  MacroBar bar(context, host);
  MacroProgressWindow progress;
  int cancels = 0;
  progress.Attach(context, [&] { ++cancels; });
  platform::ShowWindow(main, platform::ShowCommand::Minimize);
  bar.Refresh();
  progress.Show("Attente de 2 secondes", true);
  EXPECT_EQ(bar.hwnd(), 0);
  EXPECT_TRUE(bar.deferred());
  EXPECT_EQ(progress.hwnd(), 0);
  EXPECT_TRUE(progress.deferred());
  platform::ShowWindow(main, platform::ShowCommand::Restore);
  bar.MainWindowRestored();
  progress.MainWindowRestored();
  ASSERT_NE(bar.hwnd(), 0);
  ASSERT_NE(progress.hwnd(), 0);
  EXPECT_NE(Dump(dlg::MacroProgress).find("301 label \"Attente de 2 secondes\""),
            std::string::npos);
  progress.Show("", false);
  EXPECT_NE(Dump(dlg::MacroProgress).find("301 label \"\""), std::string::npos);
  ASSERT_TRUE(pa::Press(progress.hwnd(), cmd::Cancel));
  EXPECT_EQ(cancels, 1);
  progress.Close();
  EXPECT_EQ(pa::FindDialog(dlg::MacroProgress), 0);

  // Owed, but nothing to say by the time of the restore: no window.
  platform::ShowWindow(main, platform::ShowCommand::Minimize);
  progress.Show("Attente de : \"OK\"", true);
  progress.Show("", false);
  platform::ShowWindow(main, platform::ShowCommand::Restore);
  progress.MainWindowRestored();
  EXPECT_EQ(progress.hwnd(), 0);
}

TEST_F(MacroWindowsTest, TheDefinitionsShowSpecialKeysAndSaveLevelsTheyLeave) {
  SaveMacro(2, 0, {"Connexion", "^w\"Login:\"moi^M"});
  SaveMacro(2, 3, {"Quatre", "texte"});
  std::string first, esc;
  std::optional<std::string> clip_first, clip_esc;
  Steps({[&] {
           const Hwnd h = pa::FindDialog(dlg::MacroDefinitions);
           if (h == 0) return false;
           first = pa::DumpDialog(h);
           clip_first = platform::GetClipboardText(platform::TextFormat::Ansi);
           return pa::Select(h, ctl::macrodefs::SpecialKeys, "ESC");
         },
         [&] {
           const Hwnd h = pa::FindDialog(dlg::MacroDefinitions);
           esc = pa::DumpDialog(h);
           clip_esc = platform::GetClipboardText(platform::TextFormat::Ansi);
           // Number 3 keeps its title but loses its text; then level 3.
           return pa::SetText(h, ctl::macrodefs::Text1 + 3, "") &&
                  pa::Select(h, ctl::macrodefs::Level, "3");
         },
         [&] {
           const Hwnd h = pa::FindDialog(dlg::MacroDefinitions);
           return pa::SetText(h, ctl::macrodefs::Title1, "Trois") &&
                  pa::SetText(h, ctl::macrodefs::Text1, "^SA") && pa::Press(h, cmd::Cancel);
         }});
  RunMacroDefinitions(context, 2);
  EXPECT_NE(first.find("400 combo \"2\" enabled visible - 1 \"2\""), std::string::npos) << first;
  EXPECT_NE(first.find("401 edit \"Connexion\""), std::string::npos) << first;
  EXPECT_NE(first.find("421 edit \"^w\\\"Login:\\\"moi^M\""), std::string::npos) << first;
  EXPECT_NE(first.find("451 label \"^SA\""), std::string::npos) << first;
  EXPECT_EQ(clip_first, "^SA");
  EXPECT_NE(esc.find("451 label \"^[\""), std::string::npos) << esc;
  EXPECT_EQ(clip_esc, "^[");
  EXPECT_EQ(ReadMacro(2, 3).title, "") << "a title without a text removes the macro";
  EXPECT_EQ(ReadMacro(2, 0).text, "^w\"Login:\"moi^M");
  EXPECT_EQ(ReadMacro(3, 0).title, "") << "\"Annuler\" leaves the shown level unsaved";

  // Opened at level 0: level 1; OK saves the shown level.
  Steps({[&] {
    const Hwnd h = pa::FindDialog(dlg::MacroDefinitions);
    return h != 0 && pa::SetText(h, ctl::macrodefs::Title1 + 9, "Dix") &&
           pa::SetText(h, ctl::macrodefs::Text1 + 9, "fin^M") && pa::Press(h, cmd::Ok);
  }});
  RunMacroDefinitions(context, 0);
  EXPECT_EQ(ReadMacro(1, 9).title, "Dix");
  EXPECT_EQ(ReadMacro(1, 9).text, "fin^M");
  EXPECT_NE(testing::GetFile(settings::InWindowsDirectory(kMacroFile)).find("[Macro19]"),
            std::string::npos);
}

TEST_F(MacroWindowsTest, ThePromptsTakeTheirTextAndCaption) {
  std::string dump;
  Steps({[&] {
    const Hwnd h = pa::FindDialog(dlg::Parameter);
    if (h == 0) return false;
    dump = pa::DumpDialog(h) + platform::GetWindowText(h);
    return pa::SetText(h, ctl::prompt::Answer, std::string(40, 'n')) && pa::Press(h, cmd::Ok);
  }});
  std::string answer;
  EXPECT_TRUE(AskMacroParameter(context, "Serveur", std::string("Nom :"), &answer));
  EXPECT_EQ(answer, std::string(32, 'n')) << "at most 32 characters";
  EXPECT_NE(dump.find("112 label \"Nom :\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("\nServeur"), std::string::npos) << "captioned with the entry's name";

  Steps({[&] {
    const Hwnd h = pa::FindDialog(dlg::Parameter);
    if (h == 0) return false;
    dump = pa::DumpDialog(h);
    return pa::Press(h, cmd::Cancel);
  }});
  EXPECT_FALSE(AskMacroParameter(context, "Serveur", std::nullopt, &answer));
  EXPECT_NE(dump.find("112 label \"Paramètre :\""), std::string::npos) << dump;

  Steps({[&] {
    const Hwnd h = pa::FindDialog(dlg::Password);
    if (h == 0) return false;
    const bool set = pa::SetText(h, ctl::prompt::Answer, "s3cret");
    dump = pa::DumpDialog(h);
    return set && pa::Press(h, cmd::Ok);
  }});
  EXPECT_TRUE(AskMacroPassword(context, &answer));
  EXPECT_EQ(answer, "s3cret");
  EXPECT_NE(dump.find("301 edit \"******\""), std::string::npos) << dump;
}

}  // namespace
}  // namespace corvil::automation
