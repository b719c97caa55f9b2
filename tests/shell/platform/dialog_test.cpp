#include "shell/platform/dialog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include "resources/ids.h"
#include "shell/platform/automation_hooks.h"
#include "shell/platform/dialog_impl.h"
#include "shell/platform/main_window.h"
#include "shell/platform/window_table.h"
#include "windows_fixture.h"

namespace corvil::platform {
namespace {

namespace d = ctl::directory;

class DialogTest : public WindowsTest {
 protected:
  void SetUp() override {
    ASSERT_NE(library, nullptr);
    main = CreateMainWindow("Corvil", [](Hwnd h, uint16_t msg, uint16_t wp, uint32_t lp) {
      return DefWindowProc(h, msg, wp, lp);
    });
    made.push_back(main);
    ShowWindow(main, ShowCommand::Normal);
  }
  // A dialog procedure that notes every command and ends on OK and cancel.
  DialogProc Recorder() {
    return [this](Hwnd dlg, uint16_t msg, uint16_t wp, uint32_t lp) -> LResult {
      if (msg == wm::InitDialog) {
        inits.push_back(Seen{msg, wp, lp});
        if (onInit) onInit(dlg);
        return 1;
      }
      if (msg == wm::Command || msg == wm::HScroll || msg == wm::VScroll) {
        commands.push_back(Seen{msg, wp, HighWord(lp)});
        if (msg == wm::Command && (wp == cmd::Ok || wp == cmd::Cancel)) {
          if (onEnd) onEnd(dlg);
          EndDialog(dlg, wp);
        }
        return 1;
      }
      return 0;
    };
  }
  QWidget* Widget(Hwnd dlg, int id) {
    return detail::FindAs<detail::DialogWindow>(dlg)->Control(id)->widget;
  }

  Hwnd main = 0;
  std::vector<Seen> inits, commands;
  std::function<void(Hwnd)> onInit, onEnd;
};

TEST_F(DialogTest, TheDirectoryDialogHasItsControlsByIdentifier) {
  const Hwnd dlg = CreateDialog(*library, dlg::Directory, main, Recorder(), 42);
  ASSERT_NE(dlg, 0);
  made.push_back(dlg);
  ASSERT_EQ(inits.size(), 1u);
  EXPECT_EQ(inits[0].lParam, 42u);
  EXPECT_EQ(inits[0].wParam, d::Name) << "the first control that takes the focus";
  EXPECT_EQ(DialogTemplateId(dlg), dlg::Directory);
  EXPECT_EQ(GetWindowText(dlg), "Annuaire");
  for (int id : {d::Name,
                 d::Entries,
                 d::Mode,
                 d::NumberLabel,
                 d::Number,
                 d::Port,
                 d::Speed,
                 d::Parity,
                 d::Format,
                 d::ModemType,
                 d::ModemParameters,
                 d::MacroLevel,
                 d::MacroToRun,
                 d::TextSendParameters,
                 d::Call,
                 cmd::Ok,
                 cmd::Cancel,
                 d::Save,
                 d::Delete,
                 cmd::Help})
    EXPECT_TRUE(HasDlgItem(dlg, id)) << id;
  EXPECT_FALSE(HasDlgItem(dlg, 999));
  EXPECT_EQ(GetDlgItemText(dlg, d::Call), "&Appeler");
  EXPECT_EQ(GetDlgItemText(dlg, d::ModemParameters), "Param\xE8tres du m&odem ...");
  EXPECT_EQ(GetDlgItemText(dlg, d::NumberLabel), "N&um\xE9ro \xE0 appeler :");
  EXPECT_EQ(GetDefaultButton(dlg), cmd::Ok);
  // A label's mnemonic leads to the control after it; without one it is plain text.
  auto* number = static_cast<QLabel*>(Widget(dlg, d::NumberLabel));
  EXPECT_EQ(number->buddy(), Widget(dlg, d::Number));
  EXPECT_EQ(number->text(), QString::fromUtf8("N&uméro à appeler :"));

  // Texts go in and out in Windows-1252.
  ASSERT_TRUE(SetDlgItemText(dlg, d::Name, "T\xE9l\xE9tel"));
  EXPECT_EQ(static_cast<QLineEdit*>(Widget(dlg, d::Name))->text(), QString::fromUtf8("Télétel"));
  EXPECT_EQ(GetDlgItemText(dlg, d::Name), "T\xE9l\xE9tel");
  ASSERT_TRUE(SetDlgItemInt(dlg, d::Number, 3615));
  long n = 0;
  EXPECT_TRUE(GetDlgItemInt(dlg, d::Number, &n));
  EXPECT_EQ(n, 3615);
  SetDlgItemText(dlg, d::Number, "36 15");
  EXPECT_FALSE(GetDlgItemInt(dlg, d::Number, &n));

  // Combo and list operations.
  for (const char* s : {"COM1", "COM2", "COM3"}) ListAddString(dlg, d::Port, s);
  EXPECT_EQ(ListGetCount(dlg, d::Port), 3);
  EXPECT_EQ(ListGetCurSel(dlg, d::Port), -1);
  EXPECT_TRUE(ListSetCurSel(dlg, d::Port, 1));
  EXPECT_EQ(GetDlgItemText(dlg, d::Port), "COM2");
  EXPECT_EQ(ListFindStringExact(dlg, d::Port, -1, "com3"), 2);
  EXPECT_EQ(ListSelectString(dlg, d::Port, -1, "COM1"), 0);
  EXPECT_EQ(ListDeleteString(dlg, d::Port, 0), 2);
  EXPECT_EQ(ListGetText(dlg, d::Port, 0), "COM2");
  ListInsertString(dlg, d::Entries, -1, "Z\xE9nith");
  ListInsertString(dlg, d::Entries, 0, "Alpha");
  ListSetItemData(dlg, d::Entries, 1, 77);
  EXPECT_EQ(ListGetItemData(dlg, d::Entries, 1), 77u);
  EXPECT_EQ(ListGetText(dlg, d::Entries, 1), "Z\xE9nith");
  EXPECT_TRUE(ListSetCurSel(dlg, d::Entries, 1));
  EXPECT_EQ(ListGetCurSel(dlg, d::Entries), 1);
  // The program's own changes are not the user's choices; only an edit
  // field tells of every change of its text.
  for (const Seen& s : commands) EXPECT_EQ(s.lParam, notify::Change) << s.wParam;

  EXPECT_TRUE(CheckDlgButton(dlg, d::Call, 1));
  EXPECT_EQ(IsDlgButtonChecked(dlg, d::Call), 1);
  EXPECT_TRUE(EnableDlgItem(dlg, d::Save, false));
  EXPECT_FALSE(IsDlgItemEnabled(dlg, d::Save));
  EXPECT_TRUE(ShowDlgItem(dlg, d::Delete, false));
  EXPECT_FALSE(IsDlgItemVisible(dlg, d::Delete));

  const std::string dump = automation::DumpDialog(dlg);
  EXPECT_NE(dump.find("105 edit \"Télétel\" enabled visible - -\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("102 checkbox \"&Appeler\" enabled visible checked -\n"), std::string::npos);
  EXPECT_NE(dump.find("103 combo \"COM2\" enabled visible - 0 \"COM2\"\n"), std::string::npos);
  EXPECT_NE(dump.find("104 list \"\" enabled visible - 1 \"Zénith\"\n"), std::string::npos);
  EXPECT_NE(dump.find("115 button \"&Enregistrer\" disabled visible - -\n"), std::string::npos);
  EXPECT_NE(dump.find("106 button \"&Supprimer\" enabled hidden - -\n"), std::string::npos);
}

TEST_F(DialogTest, WhatTheUserDoesArrivesAsCommands) {
  const Hwnd dlg = CreateDialog(*library, dlg::Directory, main, Recorder());
  made.push_back(dlg);
  for (const char* s : {"Aucune", "Impaire", "Paire"}) ListAddString(dlg, d::Parity, s);
  ListAddString(dlg, d::Entries, "Alpha");
  ListAddString(dlg, d::Entries, "Beta");
  ASSERT_TRUE(automation::SetText(dlg, d::Name, "Minitel"));
  ASSERT_TRUE(automation::Select(dlg, d::Parity, "paire"));
  ASSERT_TRUE(automation::Select(dlg, d::Entries, "Be"));
  ASSERT_TRUE(automation::Check(dlg, d::Call, true));
  ASSERT_TRUE(automation::Press(dlg, d::Save));
  EXPECT_FALSE(automation::Select(dlg, d::Parity, "Nulle"));
  EnableDlgItem(dlg, d::Delete, false);
  EXPECT_FALSE(automation::Press(dlg, d::Delete));
  EXPECT_EQ(GetDlgItemText(dlg, d::Name), "Minitel");
  EXPECT_EQ(ListGetCurSel(dlg, d::Parity), 2);
  EXPECT_EQ(ListGetCurSel(dlg, d::Entries), 1);
  EXPECT_EQ(IsDlgButtonChecked(dlg, d::Call), 1);
  // An edit tells of each change; the others of the user's act.
  ASSERT_GE(commands.size(), 5u);
  EXPECT_EQ(commands.front(), (Seen{wm::Command, d::Name, notify::Change}));
  const std::vector<Seen> tail(commands.end() - 4, commands.end());
  EXPECT_EQ(tail, (std::vector<Seen>{{wm::Command, d::Parity, notify::SelChange},
                                     {wm::Command, d::Entries, notify::SelChange},
                                     {wm::Command, d::Call, notify::Clicked},
                                     {wm::Command, d::Save, notify::Clicked}}));
}

TEST_F(DialogTest, KermitParametersHaveTwentyLists) {
  const Hwnd dlg = CreateDialog(*library, dlg::KermitParameters, main, Recorder());
  made.push_back(dlg);
  for (int id = str::KeyKermitSendMaxsize; id <= str::KeyKermitReceiveChecksum; ++id) {
    EXPECT_TRUE(HasDlgItem(dlg, id)) << id;
    EXPECT_EQ(ListAddString(dlg, id, "94"), 0);
  }
  EXPECT_EQ(GetWindowText(dlg), "Param\xE8tres du protocole Kermit");
  const std::string dump = automation::DumpDialog(dlg);
  EXPECT_NE(dump.find("-1 label \"Check- sum\" enabled visible - -\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("1038 button \"&Aide\" enabled visible - -\n"), std::string::npos);
}

TEST_F(DialogTest, ScrollBarsMoveOnlyWhenTheProcedureSaysSo) {
  namespace m1 = ctl::minitel1b;
  const Hwnd dlg = CreateDialog(*library, dlg::Minitel1bDialing, main, Recorder());
  made.push_back(dlg);
  ASSERT_TRUE(SetScrollRange(dlg, m1::HangUpBar, 1, 20));
  EXPECT_EQ(SetScrollPos(dlg, m1::HangUpBar, 7), 1);
  auto* bar = static_cast<QScrollBar*>(Widget(dlg, m1::HangUpBar));
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0], (Seen{wm::HScroll, sb::LineDown, m1::HangUpBar}));
  EXPECT_EQ(GetScrollPos(dlg, m1::HangUpBar), 7);
  EXPECT_EQ(bar->value(), 7);
  SetScrollPos(dlg, m1::HangUpBar, 99);
  EXPECT_EQ(GetScrollPos(dlg, m1::HangUpBar), 20) << "kept within the range";
  int lo = 0, hi = 0;
  EXPECT_TRUE(GetScrollRange(dlg, m1::HangUpBar, &lo, &hi));
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 20);
  EXPECT_NE(
      automation::DumpDialog(dlg).find("150 scrollbar \"\" enabled visible - pos 20 range 1..20\n"),
      std::string::npos);
}

TEST_F(DialogTest, RadioButtonsAreExclusiveWithinTheirTemplateGroup) {
  namespace ts = ctl::textsend;
  const Hwnd dlg = CreateDialog(*library, dlg::TextSendParameters, main, Recorder());
  made.push_back(dlg);
  CheckRadioButton(dlg, ts::LineByCursor, ts::LineByWait, ts::LineByCursor);
  CheckRadioButton(dlg, ts::EndNone, ts::EndByString, ts::EndNone);
  ASSERT_TRUE(automation::Check(dlg, ts::LineByString, true));
  EXPECT_EQ(IsDlgButtonChecked(dlg, ts::LineByCursor), 0);
  EXPECT_EQ(IsDlgButtonChecked(dlg, ts::LineByString), 1);
  EXPECT_EQ(IsDlgButtonChecked(dlg, ts::EndNone), 1) << "another group";
  EXPECT_FALSE(automation::Check(dlg, ts::LineByString, false));
}

TEST_F(DialogTest, AModalDialogIsAnsweredWhileTheQueueRuns) {
  bool postedSeen = false;
  const Hwnd other = queue.CreateWindow([&](Hwnd, uint16_t msg, uint16_t, uint32_t) {
    if (msg == wm::User + 5) postedSeen = true;
    return 0;
  });
  std::string answer;
  bool ownerDisabled = false;
  onEnd = [&](Hwnd dlg) { answer = GetDlgItemText(dlg, ctl::prompt::Answer); };
  Steps({
      [&] { return PostMessage(other, wm::User + 5, 0, 0); },
      [&] { return postedSeen; },
      [&] {
        const Hwnd dlg = automation::FindDialog(dlg::Parameter);
        if (dlg == 0) return false;
        ownerDisabled = !IsWindowEnabled(main);
        return automation::SetText(dlg, ctl::prompt::Answer, "Qui êtes-vous ?") &&
               automation::Press(dlg, cmd::Ok);
      },
  });
  const int result = DialogBox(*library, dlg::Parameter, main, Recorder());
  EXPECT_EQ(result, cmd::Ok);
  EXPECT_TRUE(postedSeen) << "posted messages are handled inside the modal loop";
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(main));
  EXPECT_EQ(answer, "Qui \xEAtes-vous ?");
  EXPECT_EQ(automation::FindDialog(dlg::Parameter), 0);
  EXPECT_EQ(DialogBox(*library, 999, main, Recorder()), -1);
  queue.DestroyWindow(other);
}

TEST_F(DialogTest, EnterEscapeAndF1ActAsTheirButtons) {
  std::vector<uint16_t> got;
  int step = 0;
  Steps({
      [&] {
        const Hwnd dlg = automation::FindDialog(dlg::Minitel1bDialing);
        if (dlg == 0) return false;
        QWidget* bar = Widget(dlg, ctl::minitel1b::HangUpBar);
        bar->setFocus();
        QTest::keyClick(bar, Qt::Key_F1);
        QTest::keyClick(bar, Qt::Key_Return);
        return true;
      },
      [&] { return commands.size() >= 2; },
      [&] {
        QTest::keyClick(Widget(automation::FindDialog(dlg::Minitel1bDialing), cmd::Help),
                        Qt::Key_Escape);
        return true;
      },
  });
  onEnd = [&](Hwnd) { ++step; };
  const int result = DialogBox(*library, dlg::Minitel1bDialing, main,
                               [&](Hwnd dlg, uint16_t msg, uint16_t wp, uint32_t lp) -> LResult {
                                 if (msg != wm::Command) return msg == wm::InitDialog;
                                 commands.push_back(Seen{msg, wp, HighWord(lp)});
                                 got.push_back(wp);
                                 if (wp == cmd::Cancel) EndDialog(dlg, 0);
                                 return 1;
                               });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(got, (std::vector<uint16_t>{cmd::Help, cmd::Ok, cmd::Cancel}));
}

TEST_F(DialogTest, SizesAreDialogUnitsOfTheTemplateFont) {
  const Hwnd dlg = CreateDialog(*library, dlg::Directory, main, Recorder());
  made.push_back(dlg);
  const QFont font = detail::DialogFont("Helv", 8);
  const QRect whole = detail::DialogUnitsToPixels(font, 0, 0, 271, 205);
  EXPECT_EQ(GetClientRect(dlg), (Rect{0, 0, whole.width(), whole.height()}));
  EXPECT_EQ(Widget(dlg, cmd::Ok)->geometry(), detail::DialogUnitsToPixels(font, 7, 188, 48, 14));
  const QRect du = detail::DialogUnitsToPixels(font, 4, 8, 0, 0);
  EXPECT_NEAR(du.x(), QFontMetrics(font).averageCharWidth(), 1)
      << "4 units across are about a character";
  EXPECT_EQ(du.y(), QFontMetrics(font).height());
}

TEST_F(DialogTest, TheUnixKeypadShowsItsArrowsInTheSymbolFace) {
  const Hwnd pad = CreateDialog(*library, dlg::UnixKeypad, main, Recorder());
  made.push_back(pad);
  ASSERT_NE(pad, 0);
  EXPECT_TRUE(detail::Find(pad)->top()->windowFlags() & Qt::Tool);
  EXPECT_EQ(GetDlgItemText(pad, cmd::VtUp), "\xAD");
  ASSERT_TRUE(SetDlgItemFont(pad, cmd::VtUp, FontSpec{"Symbol", 0, 8, 400, false}));
  EXPECT_EQ(static_cast<QAbstractButton*>(Widget(pad, cmd::VtUp))->text(), QString::fromUtf8("↑"));
  EXPECT_EQ(GetDlgItemText(pad, cmd::VtUp), "\xAD") << "the program keeps its own code";
  // A click posts nothing by itself: the procedure hears of it.
  ASSERT_TRUE(automation::Press(pad, cmd::VtPf1));
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0], (Seen{wm::Command, cmd::VtPf1, notify::Clicked}));
  // Keys the focus holder does not take come to the dialog as key messages.
  std::vector<Seen> keys;
  SetDlgItemFocus(pad, ctl::keypad::UnixFrame);
  QTest::keyClick(Widget(pad, ctl::keypad::UnixFrame), Qt::Key_Down);
  Message m;
  while (queue.PeekMessage(m, true))
    if (m.hwnd == pad && m.message == wm::KeyDown) keys.push_back(Seen{m.message, m.wParam, 0});
  EXPECT_EQ(keys, (std::vector<Seen>{{wm::KeyDown, vk::Down, 0}}));
}

TEST_F(DialogTest, TheSystemCloseIsACancel) {
  const Hwnd dlg = CreateDialog(*library, dlg::StopCapture, main, Recorder());
  made.push_back(dlg);
  detail::Find(dlg)->top()->close();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, cmd::Cancel);
  EXPECT_TRUE(EndDialog(dlg, 0));
  EXPECT_FALSE(IsWindowVisible(dlg)) << "a modeless dialog is only hidden";
  EXPECT_TRUE(DestroyWindow(dlg));
  EXPECT_FALSE(IsWindow(dlg));
}

// The ITE browser's owner-drawn controls: the icon list keeps its items in
// order for the script, gives its letter keys to the procedure, and the
// frame draws a bar of the part done.
TEST_F(DialogTest, OwnerDrawnListAndBarOfTheIteBrowser) {
  namespace it = ctl::ite;
  std::vector<Seen> keys;
  const Hwnd dlg = CreateDialog(*library, dlg::Ite, 0,
                                [&](Hwnd, uint16_t msg, uint16_t wp, uint32_t lp) -> LResult {
                                  if (msg == wm::InitDialog) return 1;
                                  if (msg != wm::VKeyToItem) return 0;
                                  keys.push_back(Seen{msg, wp, lp});
                                  return wp == 'Z' ? -2 : -1;
                                });
  ASSERT_NE(dlg, 0);
  made.push_back(dlg);
  for (const char* name : {"/..", "/docs", "outils.zip"})
    ListInsertString(dlg, it::Files, -1, name);
  EXPECT_TRUE(ListSetItemIcon(dlg, it::Files, 1, library->LoadIcon(icon::Directory)));
  EXPECT_FALSE(ListSetItemIcon(dlg, it::Files, 3, library->LoadIcon(icon::File)));
  ListSetCurSel(dlg, it::Files, 0);
  const std::string dump = automation::DumpDialog(dlg);
  EXPECT_NE(dump.find("701 item 0 \"/..\"\n701 item 1 \"/docs\"\n701 item 2 \"outils.zip\"\n"),
            std::string::npos)
      << dump;

  QWidget* list = Widget(dlg, it::Files);
  QTest::keyClick(list, Qt::Key_Z);
  QTest::keyClick(list, Qt::Key_D);
  QTest::keyClick(list, Qt::Key_Down);  // not a search key: the list moves
  EXPECT_EQ(keys, (std::vector<Seen>{{wm::VKeyToItem, 'Z', static_cast<uint32_t>(it::Files)},
                                     {wm::VKeyToItem, 'D', static_cast<uint32_t>(it::Files)}}));
  EXPECT_EQ(ListGetCurSel(dlg, it::Files), 1);

  EXPECT_FALSE(SetDlgItemBar(dlg, it::ItemName, 500, "50.0%"));
  ASSERT_TRUE(SetDlgItemBar(dlg, it::ProgressBar, 250, "25.0%"));
  QWidget* bar = Widget(dlg, it::ProgressBar);
  bar->resize(100, 12);
  const QImage picture = bar->grab().toImage();
  EXPECT_EQ(picture.pixelColor(2, 2), QColor(255, 0, 255));
  EXPECT_EQ(picture.pixelColor(picture.width() - 3, 2), QColor(0, 255, 255));
}

}  // namespace
}  // namespace corvil::platform
