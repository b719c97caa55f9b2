#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "command_fixture.h"
#include "shell/commands/about_box.h"
#include "shell/platform/automation_hooks.h"
#include "shell/platform/dialog.h"
#include "shell/platform/help.h"

namespace corvil::shell::commands {
namespace {

using Calls = std::vector<Call>;

// What each command hands to the part that does its work.
struct Handed {
  int command;
  Calls calls;
};

const Handed kHanded[] = {
    {106, {{"NotBuiltYet", 106}}},
    {107, {{"NotBuiltYet", 107}}},
    {108, {{"SendFile", 330}}},
    {109, {{"NotBuiltYet", 109}}},
    {110, {{"NotBuiltYet", 110}}},
    {111, {{"NotBuiltYet", 111}}},
    {112, {{"NotBuiltYet", 112}}},
    {113, {{"NotBuiltYet", 113}}},
    {114, {}},  // DAX receives only when the server starts it
    {115, {{"NotBuiltYet", 115}}},
    {201, {{"NotBuiltYet", 201}}},
    {202, {{"NotBuiltYet", 202}}},
    {301, {{"NotBuiltYet", 301}}},
    {302, {{"ChooseFont"}}},
    {303, {{"ClearScreen"}}},
    {306, {{"HangUp"}}},
    {400, {{"NotBuiltYet", 400}}},
    {403, {{"RunMacro", 3, 1}}},
    {420, {{"NotBuiltYet", 420}}},
    {701, {{"RunKey", 701}}},
    {709, {{"RunKey", 709}}},
    {711, {{"RunKey", 711}}},
    {725, {{"RunKey", 725}}},
    {728, {{"RunKey", 728}}},
};

TEST_F(CommandTest, EachCommandGoesToThePartThatDoesItsWork) {
  for (const Handed& h : kHanded) {
    host.calls.clear();
    EXPECT_TRUE(commands->Run(h.command)) << h.command;
    EXPECT_EQ(host.calls, h.calls) << h.command;
  }
  host.calls.clear();
  for (const int unknown : {0, 105, 326, 710, 729, 9999}) EXPECT_FALSE(commands->Run(unknown));
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(CommandTest, QuitPostsTheCloseRequest) {
  commands->Run(cmd::Quit);
  Drain();
  EXPECT_EQ(std::count(received.begin(), received.end(), platform::Seen{platform::wm::Close, 0, 0}),
            1);
}

// Which protocols each transfer direction has; the others do nothing.
TEST_F(CommandTest, TransfersFollowTheCurrentProtocol) {
  struct Case {
    int protocol;
    bool sends, receives;
  };
  const Case cases[] = {{318, 1, 1}, {319, 1, 1}, {320, 1, 1}, {323, 1, 1}, {324, 1, 1},
                        {325, 1, 1}, {326, 0, 0}, {329, 0, 0}, {330, 1, 0}};
  for (const Case& c : cases) {
    host.protocol = c.protocol;
    host.calls.clear();
    commands->Run(cmd::SendFile);
    commands->Run(cmd::ReceiveFile);
    Calls expected;
    if (c.sends) expected.push_back({"SendFile", c.protocol});
    if (c.receives) expected.push_back({"ReceiveFile", c.protocol});
    EXPECT_EQ(host.calls, expected) << c.protocol;
  }
}

// One worker at a time: a transfer asked for while the line is held beeps.
TEST_F(CommandTest, ATransferIsRefusedWhileTheLineIsHeld) {
  host.protocol = cmd::ProtoXModem;
  for (bool* flag : {&host.transferring, &host.text_sending, &host.replaying}) {
    *flag = true;
    host.calls.clear();
    commands->Run(cmd::ReceiveFile);
    commands->Run(cmd::SendFile);
    EXPECT_EQ(host.calls, (Calls{{"Beep"}, {"Beep"}}));
    *flag = false;
  }
  commands->GreyBusyCommands();  // dialing
  host.calls.clear();
  commands->Run(cmd::ReceiveFile);
  EXPECT_EQ(host.calls, (Calls{{"Beep"}}));
}

TEST_F(CommandTest, MacrosNeedALevelAndAFreeLine) {
  struct Case {
    const char* name;
    int current;
    uint32_t given;
    bool macro, transfer, replay;
    Calls calls;
  };
  const Case cases[] = {
      {"current level", 2, 0, 0, 0, 0, {{"RunMacro", 1, 2}}},
      {"given level", 2, 5, 0, 0, 0, {{"RunMacro", 1, 5}}},
      {"level in the low word", 2, 0x70003, 0, 0, 0, {{"RunMacro", 1, 3}}},
      {"no level", 0, 0, 0, 0, 0, {}},
      {"no level, a replay", 0, 0, 0, 0, 1, {}},
      {"a macro runs", 2, 0, 1, 0, 0, {{"Beep"}}},
      {"a transfer runs", 2, 0, 0, 1, 0, {{"Beep"}}},
      {"a replay runs", 2, 0, 0, 0, 1, {{"Beep"}}},
  };
  for (const Case& c : cases) {
    host.macro_level = c.current;
    host.macro_running = c.macro;
    host.transferring = c.transfer;
    host.replaying = c.replay;
    host.calls.clear();
    commands->Run(cmd::Macro1, c.given);
    EXPECT_EQ(host.calls, c.calls) << c.name;
  }
  host.macro_running = true;
  host.calls.clear();
  commands->Run(cmd::DefineMacros);
  EXPECT_TRUE(host.calls.empty()) << "no definitions while a macro runs";
}

TEST_F(CommandTest, SoundEffectsToggleWithTheirSetting) {
  commands->Run(cmd::SoundEffects);
  EXPECT_TRUE(commands->sound_effects());
  EXPECT_TRUE(Checked(cmd::SoundEffects));
  EXPECT_EQ(Default(str::KeySoundEffects), "1");
  commands->Run(cmd::SoundEffects);
  EXPECT_FALSE(commands->sound_effects());
  EXPECT_FALSE(Checked(cmd::SoundEffects));
  EXPECT_EQ(Default(str::KeySoundEffects), "-") << "removed, not written as 0";
}

TEST_F(CommandTest, ColoursTwiceLeaveNoGreySetting) {
  ASSERT_TRUE(Checked(cmd::Colours));
  commands->Run(cmd::Colours);
  EXPECT_TRUE(commands->grey_screen());
  EXPECT_FALSE(Checked(cmd::Colours));
  EXPECT_EQ(Default(str::KeyGrayScreen), "1");
  commands->Run(cmd::Colours);
  EXPECT_FALSE(commands->grey_screen());
  EXPECT_TRUE(Checked(cmd::Colours));
  EXPECT_EQ(Default(str::KeyGrayScreen), "-");
  EXPECT_EQ(host.calls, (Calls{{"SetColourMode", 1}, {"SetColourMode", 0}}));
  const auto paints = [&] {
    return std::count_if(received.begin(), received.end(),
                         [](const platform::Seen& s) { return s.message == platform::wm::Paint; });
  };
  EXPECT_EQ(paints(), 2) << "repainted at once, each time";
  // Over the splash picture nothing is repainted.
  host.splash = true;
  commands->Run(cmd::Colours);
  EXPECT_EQ(paints(), 2);
}

TEST_F(CommandTest, TheProtocolChoiceIsKeptInTheServersSection) {
  commands->Run(cmd::ProtoXModem1K);
  EXPECT_EQ(host.protocol, cmd::ProtoXModem1K);
  EXPECT_EQ(Current(str::KeyProtocol), "322");
  commands->UpdateMenuStates(menu);
  EXPECT_TRUE(Checked(cmd::ProtoXModem1K));

  // Kermit asks for its parameters first; a cancel keeps the old choice.
  host.kermit_ok = false;
  commands->Run(cmd::ProtoKermit);
  EXPECT_EQ(host.protocol, cmd::ProtoXModem1K);
  EXPECT_EQ(Current(str::KeyProtocol), "322");
  commands->UpdateMenuStates(menu);
  EXPECT_TRUE(Checked(cmd::ProtoXModem1K));
  EXPECT_FALSE(Checked(cmd::ProtoKermit));
  host.kermit_ok = true;
  commands->Run(cmd::ProtoKermit);
  EXPECT_EQ(Current(str::KeyProtocol), "319");
  EXPECT_EQ(host.calls, (Calls{{"KermitParameters"}, {"KermitParameters"}}));
}

// YModem-G and ZModem are chosen from the menu as the others are.
TEST_F(CommandTest, YmodemGAndZmodemAreChosenFromTheMenu) {
  for (const int protocol : {cmd::ProtoYModemG, cmd::ProtoZModem}) {
    EXPECT_TRUE(commands->Run(protocol));
    EXPECT_EQ(host.protocol, protocol);
    EXPECT_EQ(Current(str::KeyProtocol), std::to_string(protocol));
  }
}

TEST_F(CommandTest, HelpShowsTheIndexAndTheChoosersTopics) {
  struct Asked {
    std::string file;
    uint16_t command;
    uint32_t data;
    std::string url;
  };
  std::vector<Asked> asked;
  platform::SetHelpHook([&](const std::string& f, uint16_t c, uint32_t d, const std::string& u) {
    asked.push_back({f, c, d, u});
  });
  commands->Run(cmd::HelpIndex);
  commands->Run(cmd::HelpSabrel);
  commands->ChooserHelp();  // nothing set yet: the index
  commands->Run(cmd::SendText);
  commands->ChooserHelp();
  commands->Run(cmd::IteWorkDir);
  commands->ChooserHelp();
  platform::SetHelpHook(nullptr);
  ASSERT_EQ(asked.size(), 5u);
  EXPECT_EQ(asked[0].file, "/opt/corvil/CORVIL.HLP");
  EXPECT_EQ(asked[0].command, platform::help::Index);
  EXPECT_EQ(asked[0].url, "file:///opt/corvil/CORVIL.html");
  EXPECT_EQ(asked[1].file, "/opt/corvil/SABREL.HLP");
  EXPECT_EQ(asked[2].command, platform::help::Index);
  EXPECT_EQ(asked[3].command, platform::help::Context);
  EXPECT_EQ(asked[3].data, 6u);
  EXPECT_EQ(asked[4].url, "file:///opt/corvil/CORVIL.html#context-19");
}

// Every context a chooser asks for has its anchor in the help pages.
TEST(HelpPages, HaveAnAnchorForEveryChooser) {
  std::ifstream in(std::string(CORVIL_RUN_DIR) + "/CORVIL.html");
  ASSERT_TRUE(in) << "the help pages sit beside the program";
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const int command : {107, 108, 109, 110, 111, 113, 115, 302}) {
    const uint32_t context = ChooserHelpContext(command);
    ASSERT_NE(context, 0u) << command;
    EXPECT_NE(page.find("id=\"context-" + std::to_string(context) + "\""), std::string::npos)
        << command;
  }
  std::ifstream sabrel(std::string(CORVIL_RUN_DIR) + "/SABREL.html");
  EXPECT_TRUE(sabrel);
}

TEST_F(CommandTest, TheAboutBoxShowsItsTextInvertedBack) {
  const std::string text = AboutText();
  const std::string_view stored = StoredAboutText();
  ASSERT_EQ(stored.size(), text.size());
  ASSERT_FALSE(text.empty());
  for (size_t i = 0; i < text.size(); ++i)
    ASSERT_EQ(static_cast<uint8_t>(stored[i]), static_cast<uint8_t>(~text[i]));
  EXPECT_EQ(stored.find("Corvil"), std::string_view::npos);

  std::string shown;
  std::vector<std::string> helped;
  platform::SetHelpHook(
      [&](const std::string& f, uint16_t, uint32_t, const std::string&) { helped.push_back(f); });
  Steps({[&] {
           const platform::Hwnd box = platform::automation::FindDialog(dlg::About);
           if (box == 0) return false;
           shown = platform::GetDlgItemText(box, ctl::about::FreeText);
           return platform::automation::PressKey(box, "F1");
         },
         [&] { return !helped.empty(); },
         [&] {
           return platform::automation::Press(platform::automation::FindDialog(dlg::About),
                                              cmd::Ok);
         },
         [&] {
           // The system close acts as a cancel and closes it too.
           const platform::Hwnd box = platform::automation::FindDialog(dlg::About);
           if (box == 0) return false;
           platform::SendMessage(box, platform::wm::Close, 0, 0);
           return true;
         }});
  commands->Run(cmd::About);
  EXPECT_EQ(shown, text);
  commands->Run(cmd::About);
  platform::SetHelpHook(nullptr);
  EXPECT_EQ(platform::automation::FindDialog(dlg::About), 0);
  EXPECT_EQ(helped, (std::vector<std::string>{"/opt/corvil/CORVIL.HLP"})) << "F1 in the box";
}

}  // namespace
}  // namespace corvil::shell::commands
