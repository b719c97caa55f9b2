#include "shell/platform/menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "resources/ids.h"
#include "shell/platform/automation_hooks.h"
#include "shell/platform/main_window.h"
#include "shell/platform/window_table.h"
#include "windows_fixture.h"

namespace corvil::platform {
namespace {

class MenuTest : public WindowsTest {
 protected:
  void SetUp() override {
    ASSERT_NE(library, nullptr);
    main = CreateMainWindow("Corvil", [this](Hwnd h, uint16_t msg, uint16_t wp, uint32_t lp) {
      if (msg == wm::InitMenu || msg == wm::Command) seen.push_back(Seen{msg, wp, lp});
      if (msg == wm::InitMenu && onInitMenu) onInitMenu();
      return DefWindowProc(h, msg, wp, lp);
    });
    made.push_back(main);
    bar = LoadMenu(*library, menu::Main);
    ASSERT_NE(bar, 0);
    ASSERT_TRUE(SetMenu(main, bar));
  }
  std::vector<uint16_t> Commands() const {
    std::vector<uint16_t> out;
    for (const Seen& s : seen)
      if (s.message == wm::Command) out.push_back(s.wParam);
    return out;
  }
  // The Qt action showing command `id`.
  QAction* ActionOf(uint16_t id) {
    for (QMenuBar* b : detail::Find(main)->top()->findChildren<QMenuBar*>())
      for (QAction* a : b->actions()) {
        if (a->data().toUInt() == id && !a->menu()) return a;
        if (QAction* found = Search(a->menu(), id)) return found;
      }
    return nullptr;
  }
  static QAction* Search(QMenu* m, uint16_t id) {
    if (m == nullptr) return nullptr;
    for (QAction* a : m->actions()) {
      if (a->menu()) {
        if (QAction* found = Search(a->menu(), id)) return found;
      } else if (!a->isSeparator() && a->data().toUInt() == id) {
        return a;
      }
    }
    return nullptr;
  }

  Hwnd main = 0;
  Hmenu bar = 0;
  std::vector<Seen> seen;
  std::function<void()> onInitMenu;
};

TEST_F(MenuTest, TheLibraryMenuKeepsItsItemsAndStates) {
  EXPECT_EQ(GetMenu(main), bar);
  EXPECT_EQ(GetMenuItemCount(bar), 5);
  EXPECT_EQ(GetMenuString(bar, 0, mf::ByPosition), "&Fichier");
  EXPECT_EQ(GetMenuString(bar, 4, mf::ByPosition),
            "\x08"
            "En&registrer");
  EXPECT_EQ(GetMenuItemID(bar, 4), cmd::RecordNow);
  EXPECT_EQ(GetMenuItemID(bar, 0), -1);
  const Hmenu file = GetSubMenu(bar, 0);
  EXPECT_EQ(GetMenuItemID(file, 2), 0) << "a separator";
  EXPECT_EQ(GetMenuString(bar, cmd::ReceiveFile, mf::ByCommand),
            "R\xE9"
            "ception &de fichier...\tAlt+D");

  EXPECT_EQ(GetMenuState(bar, cmd::Paste, mf::ByCommand), mf::Grayed);
  EXPECT_EQ(GetMenuState(bar, cmd::RecordNow, mf::ByCommand), mf::Grayed);
  EXPECT_EQ(GetMenuState(bar, cmd::Colours, mf::ByCommand), mf::Checked);
  EXPECT_EQ(GetMenuState(bar, cmd::Quit, mf::ByCommand), 0);
  EXPECT_EQ(GetMenuState(bar, 9999, mf::ByCommand), -1);
  EXPECT_EQ(GetMenuState(bar, 1, mf::ByPosition), mf::Popup);

  // The Qt side shows the same: greyed, checked, mnemonic and shortcut text.
  ASSERT_NE(ActionOf(cmd::Paste), nullptr);
  EXPECT_FALSE(ActionOf(cmd::Paste)->isEnabled());
  EXPECT_TRUE(ActionOf(cmd::Colours)->isChecked());
  EXPECT_FALSE(ActionOf(cmd::Quit)->isCheckable());
  EXPECT_EQ(ActionOf(cmd::Quit)->text(), QStringLiteral("&Quitter\tAlt+X"));
  EXPECT_FALSE(ActionOf(cmd::RecordNow)->isEnabled());
  EXPECT_EQ(ActionOf(cmd::RecordNow)->text(), QStringLiteral("En&registrer"));

  EXPECT_EQ(CheckMenuItem(bar, cmd::Colours, mf::Unchecked), mf::Checked);
  EXPECT_FALSE(ActionOf(cmd::Colours)->isChecked());
  EXPECT_EQ(EnableMenuItem(bar, cmd::Paste, mf::Enabled), mf::Grayed);
  EXPECT_TRUE(ActionOf(cmd::Paste)->isEnabled());
  EXPECT_EQ(EnableMenuItem(bar, 9999, mf::Grayed), -1);

  const std::string dump = automation::DumpMenu(main);
  EXPECT_NE(dump.find("popup \"&Fichier\" enabled unchecked\n"), std::string::npos);
  EXPECT_NE(dump.find("  114 \"Réception &de fichier...\\tAlt+D\" enabled unchecked\n"),
            std::string::npos);
  EXPECT_NE(dump.find("  separator\n"), std::string::npos);
  EXPECT_NE(dump.find("    701 \"ENVOI\\tEntrée\" enabled unchecked\n"), std::string::npos);
  EXPECT_NE(dump.find("112 \"En&registrer\" greyed unchecked\n"), std::string::npos);
  EXPECT_NE(dump.find("  308 \"&Couleurs\" enabled unchecked\n"), std::string::npos);
}

TEST_F(MenuTest, ChoosingAnItemPostsItsCommandAfterInitMenu) {
  ShowWindow(main, ShowCommand::Normal);
  ASSERT_NE(ActionOf(cmd::ClearScreen), nullptr);
  ActionOf(cmd::ClearScreen)->trigger();
  RunUntil([&] { return !Commands().empty(); });
  EXPECT_EQ(Commands(), std::vector<uint16_t>{cmd::ClearScreen});
  EXPECT_EQ(seen.back().lParam, 0u);

  // The right-aligned bar item is chosen directly: the window hears first.
  seen.clear();
  onInitMenu = [&] { EnableMenuItem(bar, cmd::RecordNow, mf::Enabled); };
  ActionOf(cmd::RecordNow)->setEnabled(true);
  ActionOf(cmd::RecordNow)->trigger();
  RunUntil([&] { return !Commands().empty(); });
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (Seen{wm::InitMenu, bar, 0}));
  EXPECT_EQ(Commands(), std::vector<uint16_t>{cmd::RecordNow});

  // The automation chooses as the user does; a greyed item is refused.
  seen.clear();
  onInitMenu = nullptr;
  EXPECT_FALSE(automation::ChooseMenuItem(main, cmd::Paste));
  EXPECT_TRUE(automation::ChooseMenuItem(main, cmd::About));
  RunUntil([&] { return !Commands().empty(); });
  EXPECT_EQ(Commands(), std::vector<uint16_t>{cmd::About});
}

TEST_F(MenuTest, KeyReminderPopupsAreSwappedByPosition) {
  const Hmenu help = GetSubMenu(bar, 3);
  const Hmenu videotex = GetSubMenu(help, 0);
  const Hmenu unix = GetSubMenu(help, 1);
  ASSERT_NE(videotex, 0);
  ASSERT_NE(unix, 0);
  // Both are detached and kept; the Videotex one goes back under its new name.
  ASSERT_TRUE(RemoveMenu(help, 0, mf::ByPosition));
  ASSERT_TRUE(RemoveMenu(help, 0, mf::ByPosition));
  EXPECT_EQ(GetMenuItemCount(help), 3);
  EXPECT_EQ(GetMenuState(bar, cmd::Envoi, mf::ByCommand), -1);
  ASSERT_TRUE(InsertMenu(help, 0, mf::ByPosition | mf::Popup, videotex, "Rappel des touches"));
  EXPECT_EQ(GetMenuString(help, 0, mf::ByPosition), "Rappel des touches");
  EXPECT_EQ(GetMenuState(bar, cmd::Envoi, mf::ByCommand), 0);
  EXPECT_EQ(GetMenuState(bar, cmd::VtPf1, mf::ByCommand), -1);
  EXPECT_FALSE(InsertMenu(help, 0, mf::ByPosition | mf::Popup, videotex, "twice"))
      << "in one menu at a time";

  // Greyed by position, as in mode 143.
  EXPECT_EQ(EnableMenuItem(help, 0, mf::ByPosition | mf::Grayed), 0);
  EXPECT_EQ(GetMenuState(help, 0, mf::ByPosition), mf::Popup | mf::Grayed);

  // A mode change puts the other one there.
  ASSERT_TRUE(RemoveMenu(help, 0, mf::ByPosition));
  ASSERT_TRUE(InsertMenu(help, 0, mf::ByPosition | mf::Popup, unix, "Rappel des touches"));
  EXPECT_EQ(GetMenuState(bar, cmd::VtPf1, mf::ByCommand), 0);
  EXPECT_TRUE(ModifyMenu(bar, cmd::VtPf1, mf::ByCommand | mf::Checked, cmd::VtPf1, "PF1 !"));
  EXPECT_EQ(GetMenuString(unix, 0, mf::ByPosition), "PF1 !");
  EXPECT_EQ(GetMenuState(unix, 0, mf::ByPosition), mf::Checked);
  EXPECT_TRUE(DestroyMenu(videotex));
  EXPECT_TRUE(DeleteMenu(help, 0, mf::ByPosition));
  EXPECT_EQ(GetMenuItemCount(unix), -1) << "destroyed with its item";
}

}  // namespace
}  // namespace corvil::platform
