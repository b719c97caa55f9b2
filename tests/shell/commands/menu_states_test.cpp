#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "command_fixture.h"
#include "shell/platform/automation_hooks.h"
#include "shell/platform/clipboard.h"
#include "shell/platform/window.h"

namespace corvil::shell::commands {
namespace {

namespace mf = platform::mf;

// A situation of the program and the states the menu must show in it.
struct Situation {
  const char* name;
  int mode;
  int protocol;
  bool macro, transfer, replay, text, capture, clipboard;
  // Expected: greyed 201, 308, 302, 305, key reminder, 400, 114, 108.
  bool paste, colours, fonts, keypad, reminder, macros, receive, send;
};

// "capture" is an open capture file: it takes nothing away.
const Situation kSituations[] = {
    // name               mode  proto mac  xfer rply text capt clip | paste colr font keyp remi macr
    // recv send
    {"videotex idle", 140, 330, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0},
    {"videotex 80", 141, 320, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0},
    {"unix, zmodem", 142, 325, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0},
    {"bbs, other", 143, 318, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 1},
    {"macro running", 140, 319, 1, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0, 1, 0, 0},
    {"file transfer", 140, 321, 0, 1, 0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0},
    {"replay", 142, 322, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0},
    {"text sending", 140, 323, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0},
    {"capture open", 140, 324, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0},
    {"empty clipboard", 140, 330, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0},
};

TEST_F(CommandTest, MenuStatesFollowTheSituation) {
  // Every protocol item, so that a check left over from the situation before shows.
  constexpr int kProtocolItems[] = {330, 320, 321, 322, 323, 324, 325, 319, 318};
  const platform::Hmenu reminderMenu = platform::GetSubMenu(menu, 3);
  for (const Situation& s : kSituations) {
    SCOPED_TRACE(s.name);
    host.mode = s.mode;
    host.protocol = s.protocol;
    host.macro_running = s.macro;
    host.transferring = s.transfer;
    host.replaying = s.replay;
    host.text_sending = s.text;
    if (s.clipboard)
      platform::SetClipboardText("texte", platform::TextFormat::Ansi);
    else
      QGuiApplication::clipboard()->clear();
    commands->UpdateMenuStates(menu);
    EXPECT_EQ(Greyed(cmd::Paste), s.paste);
    EXPECT_EQ(Greyed(cmd::Colours), s.colours);
    EXPECT_EQ(Greyed(cmd::Fonts), s.fonts);
    EXPECT_EQ(Greyed(cmd::FunctionKeys), s.keypad);
    EXPECT_EQ(bool(platform::GetMenuState(reminderMenu, 0, mf::ByPosition) & mf::Grayed),
              s.reminder);
    EXPECT_EQ(Greyed(cmd::DefineMacros), s.macros);
    EXPECT_EQ(Greyed(cmd::ReceiveFile), s.receive);
    EXPECT_EQ(Greyed(cmd::SendFile), s.send);
    for (const int item : kProtocolItems) EXPECT_EQ(Checked(item), item == s.protocol) << item;
  }
}

TEST_F(CommandTest, BusyCommandsStayGreyedUntilTheEnd) {
  constexpr int kBusy[] = {301, 108, 111, 113, 330, 320, 321, 322, 323, 324, 325, 319};
  commands->GreyBusyCommands();
  for (const int id : kBusy) EXPECT_TRUE(Greyed(id)) << id;
  EXPECT_FALSE(Greyed(cmd::ProtoLine));
  EXPECT_FALSE(Greyed(cmd::ReceiveFile));
  commands->UpdateMenuStates(menu);
  EXPECT_TRUE(Greyed(cmd::SendFile)) << "the menu's opening keeps it away";
  // No nesting: one end gives everything back.
  commands->GreyBusyCommands();
  commands->EnableBusyCommands();
  for (const int id : kBusy) EXPECT_FALSE(Greyed(id)) << id;
  commands->UpdateMenuStates(menu);
  EXPECT_FALSE(Greyed(cmd::SendFile));
}

TEST_F(CommandTest, AMinimisedWindowLeavesTheMenuAsItIs) {
  host.mode = mode::Bbs;
  platform::ShowWindow(main, platform::ShowCommand::Minimize);
  ASSERT_TRUE(platform::IsIconic(main));
  commands->UpdateMenuStates(menu);
  EXPECT_FALSE(Greyed(cmd::FunctionKeys));
  EXPECT_TRUE(Checked(cmd::Colours)) << "as the library starts it";
}

TEST_F(CommandTest, AGreyedItemsAcceleratorIsNotDelivered) {
  host.protocol = cmd::ProtoDax;
  commands->UpdateMenuStates(menu);
  EXPECT_FALSE(platform::automation::ChooseMenuItem(main, cmd::ReceiveFile));
  host.protocol = cmd::ProtoLine;
  commands->UpdateMenuStates(menu);
  EXPECT_FALSE(platform::automation::ChooseMenuItem(main, cmd::SendFile));
  EXPECT_TRUE(platform::automation::ChooseMenuItem(main, cmd::ReceiveFile));
}

}  // namespace
}  // namespace corvil::shell::commands
