#include "shell/platform/accelerators.h"

#include <QTest>

#include "resources/ids.h"
#include "shell/platform/automation_hooks.h"
#include "shell/platform/main_window.h"
#include "shell/platform/main_window_impl.h"
#include "shell/platform/menu.h"
#include "windows_fixture.h"

namespace corvil::platform {
namespace {

Message KeyDown(uint16_t code, uint32_t mods) {
  const bool sys = (mods & key::Alt) && !(mods & key::Control);
  return Message{1, sys ? wm::SysKeyDown : wm::KeyDown, code, 1 | mods, 0};
}
Message Char(uint8_t c, bool alt) {
  return Message{1, alt ? wm::SysChar : wm::Char, c, 1u | (alt ? key::Alt : 0u), 0};
}

struct Case {
  const char* what;
  Message msg;
  uint16_t videotex, teleinfo;
};

TEST(AcceleratorTables, KeysGiveTheCommandsOfTheirMode) {
  auto lib = ResourceLibrary::Load(CORVIL_RUN_DIR);
  ASSERT_NE(lib, nullptr);
  const Haccel v = LoadAccelerators(*lib, accel::Videotex);
  const Haccel t = LoadAccelerators(*lib, accel::Teleinfo);
  ASSERT_NE(v, nullptr);
  ASSERT_NE(t, nullptr);
  const Case cases[] = {
      {"Alt+d", Char('d', true), cmd::ReceiveFile, cmd::ReceiveFile},
      {"Alt+D", Char('D', true), cmd::ReceiveFile, cmd::ReceiveFile},
      {"d alone types", Char('d', false), 0, 0},
      {"Alt+D key-down is not the character", KeyDown('D', key::Alt), 0, 0},
      {"Down", KeyDown(vk::Down, 0), cmd::Suite, cmd::VtDown},
      {"Ctrl+Down", KeyDown(vk::Down, key::Control), cmd::VtDown, 0},
      {"Shift+Down has no entry", KeyDown(vk::Down, key::Shift), 0, 0},
      {"Return", KeyDown(vk::Return, 0), cmd::Envoi, cmd::Envoi},
      {"Shift+Tab", KeyDown(vk::Tab, key::Shift), cmd::Retour, 0},
      {"Shift+F3", KeyDown(vk::F1 + 2, key::Shift), cmd::Macro1 + 2, cmd::Macro1 + 2},
      {"Ctrl+F1", KeyDown(vk::F1, key::Control), 0, cmd::VtPf1},
      {"F1", KeyDown(vk::F1, 0), cmd::HelpIndex, cmd::HelpIndex},
      {"Shift+Insert", KeyDown(vk::Insert, key::Shift), cmd::Paste, cmd::Paste},
      {"Ctrl+Delete", KeyDown(vk::Delete, key::Control), cmd::VtDelete, cmd::VtClearScreen},
      {"Pause", KeyDown(vk::Pause, 0), 0, cmd::VtBreak},
      {"Ctrl+End", KeyDown(vk::End, key::Control), cmd::ConnexionFin, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AcceleratorCommand(v, c.msg), c.videotex) << c.what << " in VIDEOTEX";
    EXPECT_EQ(AcceleratorCommand(t, c.msg), c.teleinfo) << c.what << " in TELEINFO";
  }
}

class AcceleratorWindowTest : public WindowsTest {
 protected:
  void SetUp() override {
    ASSERT_NE(library, nullptr);
    main = CreateMainWindow("Corvil", [this](Hwnd h, uint16_t msg, uint16_t wp, uint32_t lp) {
      if (msg == wm::Char || msg == wm::Command) order.push_back(msg == wm::Char ? wp : 1000 + wp);
      if (msg == wm::InitMenu) {
        ++initMenus;
        if (greyReceive) EnableMenuItem(GetMenu(h), cmd::ReceiveFile, mf::Grayed);
      }
      if (msg == wm::Command) commands.push_back(Seen{msg, wp, lp});
      if (msg == wm::Char) chars.push_back(wp);
      return DefWindowProc(h, msg, wp, lp);
    });
    made.push_back(main);
    SetMenu(main, LoadMenu(*library, menu::Main));
    ShowWindow(main, ShowCommand::Normal);
    SetFocus(main);
  }
  QWidget* Client() { return detail::FindAs<detail::MainWindow>(main)->client(); }
  bool Run(Haccel table, size_t commandsWanted) {
    return RunUntil([&] { return commands.size() >= commandsWanted; }, 1000, main, table);
  }

  Hwnd main = 0;
  std::vector<Seen> commands;
  std::vector<uint16_t> chars;
  std::vector<int> order;  // characters, and 1000 + each command
  int initMenus = 0;
  bool greyReceive = false;
};

TEST_F(AcceleratorWindowTest, AltDReceivesInBothTablesAndDownDependsOnTheMode) {
  const Haccel v = LoadAccelerators(*library, accel::Videotex);
  const Haccel t = LoadAccelerators(*library, accel::Teleinfo);
  QTest::keyClick(Client(), Qt::Key_D, Qt::AltModifier);
  ASSERT_TRUE(Run(v, 1));
  EXPECT_EQ(commands[0], (Seen{wm::Command, cmd::ReceiveFile, MakeLong(0, 1)}));
  EXPECT_GE(initMenus, 1) << "an item of the menu: the window hears of the menu first";
  QTest::keyClick(Client(), Qt::Key_D, Qt::AltModifier);
  ASSERT_TRUE(Run(t, 2));
  EXPECT_EQ(commands[1].wParam, cmd::ReceiveFile);
  QTest::keyClick(Client(), Qt::Key_Down);
  ASSERT_TRUE(Run(v, 3));
  EXPECT_EQ(commands[2].wParam, cmd::Suite);
  QTest::keyClick(Client(), Qt::Key_Down);
  ASSERT_TRUE(Run(t, 4));
  EXPECT_EQ(commands[3].wParam, cmd::VtDown);
  EXPECT_TRUE(chars.empty()) << "a translated key types nothing";
  // A key of no table reaches the window as a character.
  QTest::keyClick(Client(), Qt::Key_Q);
  RunUntil([&] { return !chars.empty(); }, 1000, main, v);
  EXPECT_EQ(chars, std::vector<uint16_t>{'q'});
}

TEST_F(AcceleratorWindowTest, AGreyedItemTakesItsKeyAndGivesNoCommand) {
  const Haccel v = LoadAccelerators(*library, accel::Videotex);
  greyReceive = true;  // as the menu states do for DAX
  ASSERT_TRUE(automation::PressKey(main, "Alt+D"));
  ASSERT_TRUE(automation::PressKey(main, "Alt+Y"));
  ASSERT_TRUE(Run(v, 1));
  RunFor(50);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, cmd::ReplayCapture);
  EXPECT_TRUE(chars.empty()) << "the 'd' of Alt+D is taken too";
  // Keys by name, through the accelerators.
  commands.clear();
  for (const char* name : {"Enter", "Shift+F1", "Ctrl+End", "Tab"})
    ASSERT_TRUE(automation::PressKey(main, name));
  EXPECT_FALSE(automation::PressKey(main, "Hyper+X"));
  ASSERT_TRUE(Run(v, 4));
  std::vector<uint16_t> ids;
  for (const Seen& s : commands) ids.push_back(s.wParam);
  EXPECT_EQ(ids, (std::vector<uint16_t>{cmd::Envoi, cmd::Macro1, cmd::ConnexionFin, cmd::Suite}));
}

TEST_F(AcceleratorWindowTest, KeysTypedAheadKeepTheirOrder) {
  // Typed before the program looks: the characters of a key come before
  // the command of the key after it.
  const Haccel v = LoadAccelerators(*library, accel::Videotex);
  ASSERT_TRUE(automation::PressKey(main, "a"));
  ASSERT_TRUE(automation::PressKey(main, "Shift+b"));
  ASSERT_TRUE(automation::PressKey(main, "Enter"));
  ASSERT_TRUE(automation::PressKey(main, "c"));
  RunUntil([&] { return order.size() >= 4; }, 1000, main, v);
  EXPECT_EQ(order, (std::vector<int>{'a', 'B', 1000 + cmd::Envoi, 'c'}));
}

}  // namespace
}  // namespace corvil::platform
