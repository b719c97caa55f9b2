// The windows of capture, page recording and replay, driven as a user would
// through the automation hooks: the choosers and their boxes, dialog 13,
// the error boxes, the menu items, and a replay moved through its pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <optional>
#include <string>

#include "fake_host.h"
#include "shell/platform/automation_hooks.h"
#include "shell/platform/help.h"
#include "shell/platform/keyboard.h"
#include "shell/platform/message_box.h"
#include "tests/support/test_environment.h"
#include "windows_host.h"

namespace corvil::automation {
namespace {

namespace fs = std::filesystem;
namespace pa = platform::automation;
using platform::Hwnd;

class PageWindowsTest : public platform::WindowsTest {
 protected:
  void SetUp() override {
    ASSERT_NE(library, nullptr);
    dir = testing::TestDir();
    main = platform::CreateMainWindow("Corvil", [this](Hwnd h, uint16_t m, uint16_t w, uint32_t l) {
      if (m == platform::wm::User && l != 0) {
        keeperStore->replay().Step(l);
        return 0;
      }
      return platform::DefWindowProc(h, m, w, l);
    });
    made.push_back(main);
    platform::SetMenu(main, platform::LoadMenu(*library, menu::Main));
    platform::ShowWindow(main, platform::ShowCommand::Normal);
    host = std::make_unique<testing::WindowsHost>(WindowContext{main, library.get(), "CORVIL.HLP"});
    keeperStore = std::make_unique<PageKeeper>(*host);
    host->keeper = keeperStore.get();
    host->Attach(keeperStore->replay());
    host->pump = [this](int ms) { RunFor(ms); };
    platform::SetMessageBoxHook([this](const platform::MessageBoxInfo& box) -> std::optional<int> {
      boxes.push_back(box);
      return platform::answer::Ok;
    });
  }
  void TearDown() override {
    platform::SetMessageBoxHook(nullptr);
    ShutdownPages(*keeperStore, *host);
    WindowsTest::TearDown();
  }

  std::string Path(const char* name) const { return (dir / name).string(); }
  std::string Text(int id) const { return std::string(library->String(id)); }
  int MenuState(int id) {
    return platform::GetMenuState(platform::GetMenu(main), id, platform::mf::ByCommand);
  }

  // The chooser without a template of its own answers to template 0.
  std::function<bool()> Choose(const std::string& path, std::optional<bool> replace = std::nullopt,
                               std::string* dump = nullptr) {
    return [=] {
      const Hwnd h = pa::FindDialog(0);
      if (h == 0 || !pa::ChooserOpen()) return false;
      if (dump) *dump = pa::DumpDialog(h);
      if (replace) pa::Check(h, ctl::filedlg::ReadOnly, *replace);
      return pa::AnswerChooser(path);
    };
  }
  std::function<bool()> Press(int dialog, int button) {
    return [=] {
      const Hwnd h = pa::FindDialog(dialog);
      return h != 0 && pa::Press(h, button);
    };
  }

  PageKeeper& keeper() { return *keeperStore; }

  fs::path dir;
  Hwnd main = 0;
  std::unique_ptr<testing::WindowsHost> host;
  std::unique_ptr<PageKeeper> keeperStore;
  std::vector<platform::MessageBoxInfo> boxes;
};

void Receive(PageKeeper& k, const std::string& bytes) {
  k.Received(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST_F(PageWindowsTest, ACaptureAppendsUntilReplaceIsTickedAndStopsOnArreter) {
  const std::string file = Path("cap.log");
  std::string dump;
  Steps({Choose(file, std::nullopt, &dump)});
  CaptureCommand(keeper(), host->context());
  ASSERT_TRUE(keeper().CaptureOpen());
  EXPECT_NE(dump.find("1040 checkbox \"Re&mplacer\" enabled visible unchecked"), std::string::npos)
      << dump;
  Receive(keeper(), "ABC");

  Steps({Press(dlg::StopCapture, cmd::Ok)});  // "&Continuer"
  EXPECT_TRUE(RunPageCommand(keeper(), host->context(), cmd::Capture));
  EXPECT_TRUE(keeper().CaptureOpen());
  Receive(keeper(), "D");
  // Closing the box counts as "&Arrêter".
  Steps({[] {
    const Hwnd h = pa::FindDialog(dlg::StopCapture);
    return h != 0 && platform::PostMessage(h, platform::wm::Close, 0, 0);
  }});
  CaptureCommand(keeper(), host->context());
  EXPECT_FALSE(keeper().CaptureOpen());
  EXPECT_EQ(testing::GetFile(file), "ABCD\xFF\xFF");

  // Again, appended: the chooser starts on the same file, box unticked.
  Steps({Choose(file), Press(dlg::StopCapture, cmd::Cancel)});
  CaptureCommand(keeper(), host->context());
  Receive(keeper(), "E");
  CaptureCommand(keeper(), host->context());
  EXPECT_EQ(testing::GetFile(file),
            "ABCD\xFF\xFF"
            "E\xFF\xFF");

  // "Re&mplacer" ticked: the file starts empty, and the box stays ticked.
  Steps({Choose(file, true), Press(dlg::StopCapture, cmd::Cancel)});
  CaptureCommand(keeper(), host->context());
  Receive(keeper(), "F");
  CaptureCommand(keeper(), host->context());
  EXPECT_EQ(testing::GetFile(file), "F\xFF\xFF");
  EXPECT_TRUE(keeper().CaptureChoice().replace);
  Steps({Choose(file, std::nullopt, &dump)});
  CaptureCommand(keeper(), host->context());
  EXPECT_NE(dump.find("1040 checkbox \"Re&mplacer\" enabled visible checked"), std::string::npos)
      << dump;
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PageWindowsTest, AFileThatCannotBeOpenedSaysWhyInAPlainStopBox) {
  // A name longer than a file system takes fails even for root.
  const std::string file = Path((std::string(300, 'x') + ".log").c_str());
  for (bool replace : {false, true}) {
    boxes.clear();
    Steps({Choose(file, replace)});
    CaptureCommand(keeper(), host->context());
    EXPECT_FALSE(keeper().CaptureOpen());
    ASSERT_EQ(boxes.size(), 1u);
    const int expected = replace ? str::CannotCreateFile : str::CannotUpdateFile;
    EXPECT_EQ(boxes[0].text, platform::DescribeMessageBox(Text(expected), "", 0).text);
    EXPECT_EQ(boxes[0].caption, "");
    EXPECT_EQ(boxes[0].style, platform::mb::Ok | platform::mb::IconStop);
  }
}

TEST_F(PageWindowsTest, RecordingTakesItsKeysFromDialog4AndTheMenuBarItemFollows) {
  namespace rp = ctl::recordpages;
  const std::string file = Path("pages.txt");
  std::string dump;
  Steps({[&] {
    const Hwnd h = pa::FindDialog(dlg::RecordPages);
    if (h == 0) return false;
    dump = pa::DumpDialog(h);
    return pa::Check(h, rp::OnEnvoi, true) && pa::Check(h, rp::OnSuite, false) &&
           pa::AnswerChooser(file);
  }});
  RecordPagesCommand(keeper(), host->context());
  ASSERT_TRUE(keeper().RecordingOpen());
  EXPECT_NE(dump.find("508 checkbox \"Suite\" enabled visible checked"), std::string::npos) << dump;
  EXPECT_NE(dump.find("507 checkbox \"Envoi\" enabled visible unchecked"), std::string::npos);
  EXPECT_NE(dump.find("514 checkbox \"A la demande\" enabled visible checked"), std::string::npos);
  EXPECT_EQ(MenuState(cmd::RecordNow) & platform::mf::Grayed, 0);

  host->term.page.ResetPage();
  for (char c : std::string("\x0C"
                            "ECRAN"))
    host->DecodeByte(static_cast<uint8_t>(c));
  const std::string screen = ScreenText(*host, keeper().triggers());
  ASSERT_NE(screen.find("ECRAN\r\n"), std::string::npos);
  FunctionKeyCommand(keeper(), *host, cmd::Envoi);
  FunctionKeyCommand(keeper(), *host, cmd::Suite);  // unticked: nothing
  RecordNowCommand(keeper());

  // Stopping asks dialog 13: "&Continuer" keeps appending, "&Arrêter" ends.
  Steps({Press(dlg::StopCapture, cmd::Ok)});
  RecordPagesCommand(keeper(), host->context());
  EXPECT_TRUE(keeper().RecordingOpen());
  RecordNowCommand(keeper());
  Steps({Press(dlg::StopCapture, cmd::Cancel)});
  RecordPagesCommand(keeper(), host->context());
  EXPECT_FALSE(keeper().RecordingOpen());
  EXPECT_EQ(testing::GetFile(file), screen + screen + screen);
  EXPECT_NE(MenuState(cmd::RecordNow) & platform::mf::Grayed, 0);

  // The boxes come back as they were left.
  Steps({[&] {
    const Hwnd h = pa::FindDialog(dlg::RecordPages);
    if (h == 0) return false;
    dump = pa::DumpDialog(h);
    return pa::AnswerChooser(std::nullopt);
  }});
  RecordPagesCommand(keeper(), host->context());
  EXPECT_FALSE(keeper().RecordingOpen());
  EXPECT_NE(dump.find("507 checkbox \"Envoi\" enabled visible checked"), std::string::npos) << dump;
  EXPECT_NE(dump.find("508 checkbox \"Suite\" enabled visible unchecked"), std::string::npos);
}

// Help: the choosers' Help button at their topics, F1 in dialog 13 and in
// the replay window at the index.
TEST_F(PageWindowsTest, HelpFromTheChoosersAndTheDialogs) {
  std::vector<std::pair<uint16_t, uint32_t>> asked;
  platform::SetHelpHook([&](const std::string&, uint16_t command, uint32_t data,
                            const std::string&) { asked.emplace_back(command, data); });
  auto helpThenCancel = [&](int dialog) {
    return [&, dialog] {
      const Hwnd h = pa::FindDialog(dialog);
      return h != 0 && pa::ChooserOpen() && pa::Press(h, cmd::Help) &&
             pa::AnswerChooser(std::nullopt);
    };
  };
  Steps({helpThenCancel(0)});
  CaptureCommand(keeper(), host->context());
  Steps({helpThenCancel(dlg::RecordPages)});
  RecordPagesCommand(keeper(), host->context());
  Steps({helpThenCancel(0)});
  ReplayCommand(keeper(), host->context());

  Steps({Choose(Path("cap.log"))});
  CaptureCommand(keeper(), host->context());
  Steps({[&] {
           const Hwnd h = pa::FindDialog(dlg::StopCapture);
           return h != 0 && pa::PressKey(h, "F1");
         },
         [&] { return asked.size() == 4; }, Press(dlg::StopCapture, cmd::Ok)});
  CaptureCommand(keeper(), host->context());
  platform::SetHelpHook(nullptr);
  EXPECT_EQ(asked, (std::vector<std::pair<uint16_t, uint32_t>>{{platform::help::Context, 8},
                                                               {platform::help::Context, 9},
                                                               {platform::help::Context, 8},
                                                               {platform::help::Index, 0}}));
}

TEST_F(PageWindowsTest, NoReplayWhileACaptureRuns) {
  Steps({Choose(Path("cap.log"))});
  CaptureCommand(keeper(), host->context());
  ASSERT_TRUE(keeper().CaptureOpen());
  bool chooser = false;
  Steps({[&] { return chooser = pa::ChooserOpen(), true; }});
  ReplayCommand(keeper(), host->context());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, platform::DescribeMessageBox(Text(str::CaptureRunning), "", 0).text);
  EXPECT_EQ(boxes[0].caption, platform::DescribeMessageBox("", Text(str::Program), 0).caption);
  EXPECT_EQ(boxes[0].style, platform::mb::Ok | platform::mb::IconStop);
  EXPECT_FALSE(chooser);
  EXPECT_FALSE(keeper().replay().Running());
}

// A capture of our own: three pages, each ended by SUITE, the last by the
// stop. Replayed page by page, moved with 351 and 350, and the scroll bar.
TEST_F(PageWindowsTest, AReplayMovesBetweenThePagesOfOurOwnCapture) {
  const std::string file = Path("three.log");
  Steps({Choose(file)});
  CaptureCommand(keeper(), host->context());
  for (const char* page : {"\x0C"
                           "PREMIERE PAGE",
                           "\x0C"
                           "DEUXIEME PAGE",
                           "\x0C"
                           "TROISIEME PAGE"}) {
    Receive(keeper(), page);
    FunctionKeyCommand(keeper(), *host, cmd::Suite);
  }
  Steps({Press(dlg::StopCapture, cmd::Cancel)});
  CaptureCommand(keeper(), host->context());
  ASSERT_FALSE(keeper().CaptureOpen());

  auto row1 = [this] { return host->RowText(1); };
  auto at = [&](const char* text) { return [&, text] { return row1() == text; }; };
  Hwnd window = 0;
  auto to = [&](int command) {
    return
        [&, command] { return platform::PostMessage(window, platform::wm::Command, command, 0); };
  };
  auto scroll = [&](uint16_t code, uint16_t position = 0) {
    return [&, code, position] {
      return platform::SendMessage(window, platform::wm::HScroll, code,
                                   platform::MakeLong(position, ctl::replay::Pages)),
             true;
    };
  };
  std::vector<std::string> seen;
  std::vector<int> thumbs;
  auto note = [&] {
    seen.push_back(row1());
    thumbs.push_back(platform::GetScrollPos(window, ctl::replay::Pages));
    return true;
  };
  int greyed = -1, range = -1;
  Steps({Choose(file),
         [&] {
           window = pa::FindDialog(dlg::Replay);
           if (window == 0) return false;
           int low = 0;
           platform::GetScrollRange(window, ctl::replay::Pages, &low, &range);
           greyed = host->busy;
           return true;
         },
         at("PREMIERE PAGE"),
         note,
         to(cmd::ReplayNext),
         at("DEUXIEME PAGE"),
         note,
         [&] { return FunctionKeyCommand(keeper(), *host, cmd::Suite), true; },  // SUITE
         at("TROISIEME PAGE"),
         note,
         to(cmd::ReplayNext),  // the last page again
         [&] { return keeper().replay().requested() < 0; },
         note,
         to(cmd::ReplayPrevious),
         at("DEUXIEME PAGE"),
         note,
         scroll(platform::sb::Top),
         at("PREMIERE PAGE"),
         note,
         to(cmd::ReplayPrevious),  // the first page again
         [&] { return keeper().replay().requested() < 0; },
         note,
         scroll(platform::sb::ThumbPosition, 3),
         at("TROISIEME PAGE"),
         note,
         Press(dlg::Replay, cmd::Cancel)});
  ReplayCommand(keeper(), host->context());
  EXPECT_TRUE(RunUntil([&] { return !keeper().replay().Running(); }, 10000));

  EXPECT_EQ(range, 3);
  EXPECT_EQ(greyed, 1) << "the line's commands are greyed during the replay";
  EXPECT_EQ(seen, (std::vector<std::string>{"PREMIERE PAGE", "DEUXIEME PAGE", "TROISIEME PAGE",
                                            "TROISIEME PAGE", "DEUXIEME PAGE", "PREMIERE PAGE",
                                            "PREMIERE PAGE", "TROISIEME PAGE"}));
  EXPECT_EQ(thumbs, (std::vector<int>{1, 2, 3, 3, 2, 1, 1, 3}));
  EXPECT_EQ(pa::FindDialog(dlg::Replay), 0) << "the window goes with the replay";
  EXPECT_EQ(host->busy, 0);
  EXPECT_FALSE(host->cancel);
  EXPECT_TRUE(host->commands.empty());
}

// Closing the main window during a replay stops it first, then closes; a
// replay started while the main window is an icon shows its window later.
TEST_F(PageWindowsTest, TheCloseWaitsForTheReplayAndAnIconDefersItsWindow) {
  const std::string file = Path("two.log");
  testing::PutFile(file,
                   "\x0C"
                   "PAGE UNE\xFF\xFF\x0C"
                   "PAGE DEUX\xFF\xFF");
  platform::ShowWindow(main, platform::ShowCommand::Minimize);
  Steps({Choose(file)});
  ReplayCommand(keeper(), host->context());
  ASSERT_TRUE(keeper().replay().Running());
  EXPECT_TRUE(host->replayWindow().deferred());
  EXPECT_EQ(pa::FindDialog(dlg::Replay), 0);
  EXPECT_TRUE(RunUntil([&] { return host->RowText(1) == "PAGE UNE"; }, 5000));

  // SUITE goes straight to the replay while there is no window.
  FunctionKeyCommand(keeper(), *host, cmd::Suite);
  EXPECT_TRUE(RunUntil([&] { return host->RowText(1) == "PAGE DEUX"; }, 5000));
  platform::ShowWindow(main, platform::ShowCommand::Restore);
  host->replayWindow().MainWindowRestored();
  const Hwnd window = pa::FindDialog(dlg::Replay);
  ASSERT_NE(window, 0);
  EXPECT_EQ(platform::GetScrollPos(window, ctl::replay::Pages), 2) << "the page being played";

  ASSERT_TRUE(HoldCloseForReplay(keeper(), *host));
  host->quit_pending = true;
  EXPECT_TRUE(RunUntil([&] { return !keeper().replay().Running(); }, 5000));
  EXPECT_EQ(host->commands, std::vector<int>{cmd::Quit});
  EXPECT_FALSE(HoldCloseForReplay(keeper(), *host)) << "nothing holds the close any more";
}

}  // namespace
}  // namespace corvil::automation

int main(int argc, char** argv) {
  corvil::test::SetTestEnvironment();
  // Qt's choosers remember their last folder in the user's settings: these
  // tests keep theirs to themselves.
  setenv("XDG_CONFIG_HOME", CORVIL_TEST_TMP "/automation-windows-config", 1);
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
