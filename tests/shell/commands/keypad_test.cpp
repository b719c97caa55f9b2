#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <algorithm>

#include "command_fixture.h"
#include "shell/platform/automation_hooks.h"
#include "shell/platform/dialog.h"
#include "shell/platform/dialog_impl.h"
#include "shell/platform/keyboard.h"
#include "shell/platform/window.h"

namespace corvil::shell::commands {
namespace {

namespace wm = platform::wm;
using platform::Seen;

class KeypadTest : public CommandTest {
 protected:
  Keypad& pad() { return commands->keypad(); }
  QWidget* Widget(platform::Hwnd dlg, int id) {
    return platform::detail::FindAs<platform::detail::DialogWindow>(dlg)->Control(id)->widget;
  }
  std::vector<Seen> Commands() {
    std::vector<Seen> out;
    for (const Seen& s : received)
      if (s.message == wm::Command) out.push_back(s);
    return out;
  }
};

TEST_F(KeypadTest, OpensTheKeypadOfTheModeAndGivesTheFocusBack) {
  struct Case {
    int mode, templateId, frame;
  };
  for (const Case c : {Case{140, dlg::VideotexKeypad, 710}, Case{141, dlg::VideotexKeypad, 710},
                       Case{142, dlg::UnixKeypad, 729}}) {
    host.mode = c.mode;
    commands->Run(cmd::FunctionKeys);
    const platform::Hwnd w = pad().window();
    ASSERT_NE(w, 0) << c.mode;
    EXPECT_EQ(platform::DialogTemplateId(w), c.templateId);
    EXPECT_EQ(platform::GetWindowText(w), "Serveur") << "the server's name as caption";
    QCoreApplication::processEvents();
    EXPECT_EQ(platform::detail::Find(w)->top()->focusWidget(), Widget(w, c.frame))
        << "no button holds the focus";
    EXPECT_EQ(platform::GetFocus(), main);
    EXPECT_TRUE(Checked(cmd::FunctionKeys));
    EXPECT_EQ(Current(str::KeyFunctionKey), "1");

    commands->Run(cmd::FunctionKeys);
    EXPECT_EQ(pad().window(), 0);
    EXPECT_FALSE(platform::IsWindow(w));
    EXPECT_FALSE(Checked(cmd::FunctionKeys));
    EXPECT_EQ(Current(str::KeyFunctionKey), "-");
  }
}

TEST_F(KeypadTest, NothingInTheBbsMode) {
  host.mode = mode::Bbs;
  commands->Run(cmd::FunctionKeys);
  EXPECT_FALSE(pad().open());
  EXPECT_FALSE(Checked(cmd::FunctionKeys));
  EXPECT_EQ(Current(str::KeyFunctionKey), "-");

  // A switch from the Unix mode closes its keypad through the command.
  host.mode = mode::Unix;
  commands->Run(cmd::FunctionKeys);
  ASSERT_NE(pad().window(), 0);
  host.mode = mode::Bbs;
  commands->Run(cmd::FunctionKeys);
  EXPECT_FALSE(pad().open());
  EXPECT_FALSE(Checked(cmd::FunctionKeys));
  commands->Run(cmd::FunctionKeys);
  EXPECT_FALSE(pad().open());
}

TEST_F(KeypadTest, AKeypadAskedForWhileMinimisedOpensAtTheRestore) {
  platform::ShowWindow(main, platform::ShowCommand::Minimize);
  commands->Run(cmd::FunctionKeys);
  EXPECT_TRUE(pad().owed());
  EXPECT_EQ(pad().window(), 0);
  EXPECT_TRUE(Checked(cmd::FunctionKeys));
  EXPECT_EQ(Current(str::KeyFunctionKey), "1");
  platform::ShowWindow(main, platform::ShowCommand::Restore);
  pad().Restored();
  EXPECT_FALSE(pad().owed());
  EXPECT_NE(pad().window(), 0);

  // Closing an owed keypad only forgets it.
  commands->Run(cmd::FunctionKeys);
  platform::ShowWindow(main, platform::ShowCommand::Minimize);
  commands->Run(cmd::FunctionKeys);
  commands->Run(cmd::FunctionKeys);
  EXPECT_FALSE(pad().open());
  EXPECT_EQ(Current(str::KeyFunctionKey), "-");
  pad().Restored();
  EXPECT_EQ(pad().window(), 0);
}

TEST_F(KeypadTest, ButtonsPostTheirCommandsAndKeepNoFocus) {
  host.mode = mode::Videotex40;
  commands->Run(cmd::FunctionKeys);
  const platform::Hwnd w = pad().window();
  for (const int id : {701, 702, 703, 704, 705, 706, 707, 708, 709})
    ASSERT_TRUE(platform::automation::Press(w, id)) << id;
  Drain();
  std::vector<Seen> expected;
  for (const int id : {701, 702, 703, 704, 705, 706, 707, 708, 709})
    expected.push_back({wm::Command, static_cast<uint16_t>(id), 0});
  EXPECT_EQ(Commands(), expected);

  commands->Run(cmd::FunctionKeys);
  host.mode = mode::Unix;
  commands->Run(cmd::FunctionKeys);
  const platform::Hwnd u = pad().window();
  received.clear();
  for (int id = cmd::VtUp; id <= cmd::VtBackspace; ++id)
    ASSERT_TRUE(platform::automation::Press(u, id)) << id;
  Drain();
  ASSERT_EQ(Commands().size(), 18u);
  EXPECT_EQ(Commands().front().wParam, cmd::VtUp);
  EXPECT_EQ(Commands().back().wParam, cmd::VtBackspace);

  // A click that leaves the focus on the button takes it back to the frame.
  platform::SetFocus(u);
  QCoreApplication::processEvents();
  ASSERT_EQ(platform::GetActiveWindow(), u);
  platform::SetDlgItemFocus(u, cmd::VtPf1);
  ASSERT_EQ(platform::GetDlgFocusId(u), cmd::VtPf1);
  static_cast<QAbstractButton*>(Widget(u, cmd::VtPf1))->click();
  EXPECT_EQ(platform::GetDlgFocusId(u), ctl::keypad::UnixFrame);
  EXPECT_FALSE(static_cast<QPushButton*>(Widget(u, cmd::VtPf1))->isDefault());
}

// Text typed while the keypad holds the focus (right after a button was
// clicked, or when the window system keeps the focus there) reaches the
// main window, each character once and in order.
TEST_F(KeypadTest, TextTypedOnTheKeypadIsTypedInTheMainWindow) {
  host.mode = mode::Videotex40;
  commands->Run(cmd::FunctionKeys);
  const platform::Hwnd w = pad().window();
  ASSERT_TRUE(platform::automation::Press(w, cmd::Suite));
  Drain();
  received.clear();
  QWidget* frame = Widget(w, ctl::keypad::VideotexFrame);
  for (const char* text : {"ab", "c"}) {
    platform::SetFocus(w);
    platform::SetDlgItemFocus(w, ctl::keypad::VideotexFrame);
    QCoreApplication::processEvents();
    QTest::keyClicks(frame, text);
    Drain();
  }
  std::string typed;
  for (const Seen& s : received)
    if (s.message == wm::Char) typed += static_cast<char>(s.wParam);
  EXPECT_EQ(typed, "abc");
}

TEST_F(KeypadTest, KeysGoToTheMainWindowAndEscapeCloses) {
  host.mode = mode::Videotex40;
  commands->Run(cmd::FunctionKeys);
  const platform::Hwnd w = pad().window();
  platform::SetFocus(w);
  QCoreApplication::processEvents();
  QWidget* frame = Widget(w, ctl::keypad::VideotexFrame);
  QTest::keyClick(frame, Qt::Key_Down);
  QTest::keyClick(frame, Qt::Key_X, Qt::AltModifier);
  Drain();
  std::vector<Seen> keys;
  for (const Seen& s : received)
    if (s.message == wm::KeyDown || s.message == wm::SysKeyDown) keys.push_back(s);
  const auto has = [&](Seen k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); };
  EXPECT_TRUE(has(Seen{wm::KeyDown, platform::vk::Down, 0}));
  EXPECT_TRUE(has(Seen{wm::SysKeyDown, 'X', 0})) << "Alt+letter accelerators still work";
  QCoreApplication::processEvents();
  EXPECT_EQ(platform::GetFocus(), main);
  EXPECT_TRUE(Commands().empty());

  received.clear();
  platform::SetDlgItemFocus(w, ctl::keypad::VideotexFrame);
  QTest::keyClick(Widget(w, ctl::keypad::VideotexFrame), Qt::Key_Escape);
  Drain();
  EXPECT_EQ(Commands(), (std::vector<Seen>{{wm::Command, cmd::FunctionKeys, 0}}));
  // The system close does the same.
  received.clear();
  platform::SendMessage(w, wm::Close, 0, 0);
  Drain();
  EXPECT_EQ(Commands(), (std::vector<Seen>{{wm::Command, cmd::FunctionKeys, 0}}));
}

TEST_F(KeypadTest, TheVtArrowsAreDrawnAsArrows) {
  host.mode = mode::Unix;
  commands->Run(cmd::FunctionKeys);
  const platform::Hwnd u = pad().window();
  const std::pair<int, const char*> arrows[] = {
      {cmd::VtUp, "↑"}, {cmd::VtLeft, "←"}, {cmd::VtRight, "→"}, {cmd::VtDown, "↓"}};
  for (const auto& [id, glyph] : arrows)
    EXPECT_EQ(static_cast<QAbstractButton*>(Widget(u, id))->text(), QString::fromUtf8(glyph)) << id;
  EXPECT_EQ(static_cast<QAbstractButton*>(Widget(u, cmd::VtPf1))->text(), QStringLiteral("PF1"));
}

// The buttons show their labels in the icon-title font: each label fits
// inside its button ("Ins Line", not "ns Lin").
TEST_F(KeypadTest, EveryLabelFitsItsButton) {
  for (const int mode : {mode::Videotex40, mode::Unix}) {
    host.mode = mode;
    commands->Run(cmd::FunctionKeys);
    const platform::Hwnd w = pad().window();
    ASSERT_NE(w, 0) << mode;
    QWidget* top = platform::detail::Find(w)->top();
    top->show();
    int buttons = 0;
    for (QPushButton* b : top->findChildren<QPushButton*>()) {
      QStyleOptionButton option;
      option.initFrom(b);
      option.text = b->text();
      const QRect inside = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
      EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), inside.width())
          << b->text().toStdString() << " in mode " << mode;
      EXPECT_LE(b->fontMetrics().height(), inside.height()) << b->text().toStdString();
      ++buttons;
    }
    EXPECT_EQ(buttons, mode == mode::Unix ? 18 : 9);
    commands->Run(cmd::FunctionKeys);
  }
}

TEST_F(KeypadTest, EachModeKeepsItsOwnPlace) {
  struct Case {
    int mode, keyX, keyY, x, y;
  };
  const Case cases[] = {
      {140, 700, 701, 40, 50}, {141, 708, 709, 140, 150}, {142, 704, 705, 240, 250}};
  for (const Case& c : cases) {
    host.mode = c.mode;
    commands->Run(cmd::FunctionKeys);
    ASSERT_TRUE(platform::MoveWindow(pad().window(), c.x, c.y));
    QCoreApplication::processEvents();
    EXPECT_EQ(Current(c.keyX), std::to_string(c.x)) << c.mode;
    EXPECT_EQ(Current(c.keyY), std::to_string(c.y)) << c.mode;
    commands->Run(cmd::FunctionKeys);
  }
  // Reopened, each keypad comes back to its mode's place.
  for (const Case& c : cases) {
    host.mode = c.mode;
    commands->Run(cmd::FunctionKeys);
    const platform::Rect r = platform::GetWindowRect(pad().window());
    EXPECT_EQ(r.left, c.x) << c.mode;
    EXPECT_EQ(r.top, c.y) << c.mode;
    commands->Run(cmd::FunctionKeys);
  }
  // A minimised keypad stores nothing.
  host.mode = mode::Videotex40;
  commands->Run(cmd::FunctionKeys);
  QCoreApplication::processEvents();
  platform::ShowWindow(pad().window(), platform::ShowCommand::Minimize);
  platform::MoveWindow(pad().window(), 5, 6);
  QCoreApplication::processEvents();
  EXPECT_EQ(Current(str::KeyVXPosKeyboard), "40");
}

// A stored place is used only where it leaves the keypad within reach, each
// coordinate on its own; 16384 is no place at all.
TEST_F(KeypadTest, AStoredPlaceOffTheScreenIsNotUsed) {
  const platform::Size screen = platform::ScreenSize();
  host.mode = mode::Videotex40;
  commands->Run(cmd::FunctionKeys);
  const platform::Rect home = platform::GetWindowRect(pad().window());
  commands->Run(cmd::FunctionKeys);
  struct Case {
    std::string x, y;
    int wantX, wantY;
  };
  const Case cases[] = {
      {"100", "120", 100, 120},
      {"30000", "120", home.left, 120},
      {std::to_string(screen.width - 10), "120", home.left, 120},
      {"120", "30000", 120, home.top},
      {"16384", "120", home.left, home.top},
      {"-500", "-500", home.left, home.top},
      // Partly off the screen, still within reach.
      {std::to_string(110 - home.width()), std::to_string(50 - home.height()), 110 - home.width(),
       50 - home.height()},
      {"", "", home.left, home.top},
  };
  for (const Case& c : cases) {
    using Text = std::optional<std::string_view>;
    settings::WriteStringKey(host.section, str::KeyVXPosKeyboard, c.x.empty() ? Text() : Text(c.x));
    settings::WriteStringKey(host.section, str::KeyVYPosKeyboard, c.y.empty() ? Text() : Text(c.y));
    commands->Run(cmd::FunctionKeys);
    const platform::Rect r = platform::GetWindowRect(pad().window());
    EXPECT_EQ(r.left, c.wantX) << c.x << "," << c.y;
    EXPECT_EQ(r.top, c.wantY) << c.x << "," << c.y;
    commands->Run(cmd::FunctionKeys);
  }
}

}  // namespace
}  // namespace corvil::shell::commands
