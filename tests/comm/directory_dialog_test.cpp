// The directory dialog driven as a user drives it, through the automation
// hooks of the window services, with the port on pseudo-terminals and a
// TCP listener: opening, selecting, typing a name, the linked selections,
// saving, deleting, OK (also with a port that does not open), the port box
// with network targets, and bad files.
#include "comm/directory_dialog.h"

#include <gtest/gtest.h>

#include "comm/entry_list.h"
#include "comm/live_entry.h"
#include "shell/platform/automation_hooks.h"
#include "shell/platform/dialog.h"
#include "shell/platform/window.h"
#include "tests/comm/dialog_rig.h"

namespace corvil::comm {
namespace {

namespace auto_ = platform::automation;
namespace d = ctl::directory;
using platform::Hwnd;
using testing::Ansi;
using testing::Do;
using testing::Items;
using testing::Script;
using testing::Selected;

class DirectoryDialogTest : public testing::ServersFixture {
 protected:
  int Run(Script& script) { return RunDirectory(script); }
  static bool Shown(Hwnd h, int id) { return platform::IsDlgItemVisible(h, id); }
};

TEST_F(DirectoryDialogTest, OpensOnTheCurrentEntryWithTheCallBoxCleared) {
  host_->live.modem.call_server = true;
  Script s;
  s.WaitFor(dlg::Directory, &dir_)
      .Then("look", Do([&] {
              EXPECT_EQ(Items(dir_, d::Entries),
                        (std::vector<std::string>{Defaut(), "T\xE9l\xE9tel", "BBS", "Sans port"}));
              EXPECT_EQ(Selected(dir_, d::Entries), Defaut());
              EXPECT_EQ(platform::GetDlgItemText(dir_, d::Name), Defaut());
              EXPECT_EQ(Selected(dir_, d::Mode), Ansi("Vidéotex 40 col."));
              EXPECT_EQ(Selected(dir_, d::ModemType), "Minitel 1 ou 1B");
              EXPECT_EQ(Items(dir_, d::Port),
                        (std::vector<std::string>{"COM1 \x97 " + pty1_.device(),
                                                  "COM2 \x97 " + pty2_.device()}));
              EXPECT_EQ(Selected(dir_, d::Port), "COM1 \x97 " + pty1_.device());
              EXPECT_EQ(Selected(dir_, d::Speed), "1200");
              EXPECT_EQ(Selected(dir_, d::Parity), "Paire");
              EXPECT_EQ(Selected(dir_, d::Format), "7 bits");
              EXPECT_EQ(Items(dir_, d::MacroLevel).size(), 31u);
              EXPECT_EQ(Items(dir_, d::MacroToRun).size(), 11u);
              EXPECT_EQ(Selected(dir_, d::MacroLevel), "");
              EXPECT_EQ(platform::IsDlgButtonChecked(dir_, d::Call), 0);
              EXPECT_FALSE(host_->live.modem.call_server);
              for (int id : {d::NumberLabel, d::Number, d::Call, d::ModemParameters})
                EXPECT_TRUE(Shown(dir_, id)) << id;
              EXPECT_TRUE(auto_::Press(dir_, cmd::Help));
              EXPECT_TRUE(auto_::Press(dir_, cmd::Cancel));
            }));
  EXPECT_EQ(Run(s), 0);
  EXPECT_EQ(host_->help, std::vector<int>{1});
  EXPECT_EQ(host_->live.name, Defaut());
}

TEST_F(DirectoryDialogTest, SelectingAnEntryLoadsItAndOneWithoutPortOnlyNamesIt) {
  Script s;
  s.WaitFor(dlg::Directory, &dir_)
      .Then("BBS", Do([&] {
              ASSERT_TRUE(auto_::Select(dir_, d::Entries, "BBS"));
              EXPECT_EQ(platform::GetDlgItemText(dir_, d::Name), "BBS");
              EXPECT_EQ(platform::ListGetCurSel(dir_, d::Port), 1);
              EXPECT_EQ(Selected(dir_, d::Speed), "9600");
              EXPECT_EQ(Selected(dir_, d::Parity), "Aucune");
              EXPECT_EQ(Selected(dir_, d::Format), "8 bits");
              EXPECT_EQ(Selected(dir_, d::Mode), "Terminal BBS");
              EXPECT_EQ(Selected(dir_, d::ModemType), "Liaison directe (null modem)");
              for (int id : {d::NumberLabel, d::Number, d::Call, d::ModemParameters})
                EXPECT_FALSE(Shown(dir_, id)) << id;
            }))
      .Then("Teletel", Do([&] {
              ASSERT_TRUE(auto_::Select(dir_, d::Entries, "Télétel"));
              EXPECT_EQ(platform::GetDlgItemText(dir_, d::Number), "3615");
              EXPECT_EQ(Selected(dir_, d::MacroLevel), "2");
              EXPECT_EQ(Selected(dir_, d::MacroToRun), "3");
              EXPECT_EQ(platform::IsDlgButtonChecked(dir_, d::Call), 1);
              EXPECT_EQ(Selected(dir_, d::Speed), "1200");
              for (int id : {d::NumberLabel, d::Number, d::Call, d::ModemParameters})
                EXPECT_TRUE(Shown(dir_, id)) << id;
            }))
      .Then("no port", Do([&] {
              ASSERT_TRUE(auto_::Select(dir_, d::Entries, "Sans port"));
              EXPECT_EQ(platform::GetDlgItemText(dir_, d::Name), "Sans port");
              EXPECT_EQ(platform::GetDlgItemText(dir_, d::Number), "3615");  // Télétel's still
              EXPECT_TRUE(auto_::Press(dir_, cmd::Ok));
            }));
  EXPECT_EQ(Run(s), 1);
  EXPECT_EQ(host_->live.name, "Sans port");
  EXPECT_EQ(host_->live.modem.phone_number, "3615");
  EXPECT_TRUE(host_->live.modem.call_server);
  EXPECT_EQ(host_->live.macro_level, 2);
  EXPECT_EQ(host_->live.exec_macro, 3);
  EXPECT_TRUE(host_->mode_changes.empty());
  EXPECT_EQ(platform::GetWindowText(main_), "Sans port - " + Ansi("Terminal Vidéotex"));
  EXPECT_FALSE(Stored("Sans port", str::KeyPort).has_value());  // OK saves nothing
}

TEST_F(DirectoryDialogTest, TheExtendedEmulationIsAKeyOfEachEntry) {
  Script s;
  s.WaitFor(dlg::Directory, &dir_)
      .Then("default: off",
            Do([&] { EXPECT_EQ(platform::IsDlgButtonChecked(dir_, d::ExtendedTerminal), 0); }))
      .Then("BBS has it, Télétel not", Do([&] {
              ASSERT_TRUE(auto_::Select(dir_, d::Entries, "BBS"));
              EXPECT_EQ(platform::IsDlgButtonChecked(dir_, d::ExtendedTerminal), 1);
              ASSERT_TRUE(auto_::Select(dir_, d::Entries, "Télétel"));
              EXPECT_EQ(platform::IsDlgButtonChecked(dir_, d::ExtendedTerminal), 0);
            }))
      .Then("saved on and off", Do([&] {
              ASSERT_TRUE(auto_::Check(dir_, d::ExtendedTerminal, true));
              ASSERT_TRUE(auto_::Press(dir_, d::Save));
              ASSERT_TRUE(auto_::Select(dir_, d::Entries, "BBS"));
              ASSERT_TRUE(auto_::Check(dir_, d::ExtendedTerminal, false));
              ASSERT_TRUE(auto_::Press(dir_, d::Save));
              ASSERT_TRUE(auto_::Check(dir_, d::ExtendedTerminal, true));
              EXPECT_TRUE(auto_::Press(dir_, cmd::Ok));
            }));
  EXPECT_EQ(Run(s), 1);
  EXPECT_EQ(Stored("T\xE9l\xE9tel", str::KeyExtendedTerminal), "1");
  EXPECT_FALSE(Stored("BBS", str::KeyExtendedTerminal).has_value());
  EXPECT_TRUE(host_->live.extended_terminal);
  EXPECT_EQ(host_->extended_terminal, std::vector<bool>{true});
  EXPECT_EQ(host_->mode_changes, std::vector<int>{mode::Bbs});
}

TEST_F(DirectoryDialogTest, ATypedNameLoadsItsEntryOrBecomesANewOne) {
  Script s;
  s.WaitFor(dlg::Directory, &dir_)
      .Then("type an existing name", Do([&] {
              ASSERT_TRUE(auto_::SetText(dir_, d::Name, "BBS"));
              EXPECT_EQ(Selected(dir_, d::Entries), Defaut());  // not before the field is left
              platform::SetDlgItemFocus(dir_, d::Entries);
            }))
      .Then("field left: loaded", [&] { return Selected(dir_, d::Entries) == "BBS"; })
      .Then("check", Do([&] { EXPECT_EQ(Selected(dir_, d::Speed), "9600"); }))
      .Then("type a new name and save", Do([&] {
              ASSERT_TRUE(auto_::SetText(dir_, d::Name, "  Nouveau  "));
              ASSERT_TRUE(auto_::Press(dir_, d::Save));
              EXPECT_EQ(Items(dir_, d::Entries).back(), "Nouveau");
              EXPECT_EQ(Selected(dir_, d::Entries), "Nouveau");
              EXPECT_EQ(Selected(dir_, d::Speed), "9600");  // the values shown stay
            }))
      .Then("a name of 300 characters", Do([&] {
              ASSERT_TRUE(auto_::SetText(dir_, d::Name, std::string(300, 'L')));
              ASSERT_TRUE(auto_::Select(dir_, d::Mode, "Terminal Unix"));
              EXPECT_EQ(Selected(dir_, d::Entries), std::string(kEntryNameMax, 'L'));
              EXPECT_TRUE(auto_::Press(dir_, cmd::Cancel));
            }));
  EXPECT_EQ(Run(s), 0);
  EXPECT_EQ(Stored("Nouveau", str::KeyPort), "COM2:9600,n,8,1");
  EXPECT_EQ(Stored("Nouveau", str::KeyModemType), "501");
  EXPECT_EQ(Stored("Nouveau", str::KeyModeScreen), "143");
  EXPECT_EQ(host_->live.name, Defaut());  // saving does not change the server in use
}

TEST_F(DirectoryDialogTest, LinkedSelections) {
  const struct {
    int control;
    const char* item;
    const char* speed;
    const char* parity;
    const char* format;
  } cases[] = {
      {d::Format, "8 bits", "2400", "Aucune", "8 bits"},
      {d::Format, "7 bits", "2400", "Paire", "7 bits"},
      {d::Parity, "Aucune", "2400", "Aucune", "8 bits"},
      {d::Parity, "Impaire", "2400", "Impaire", "7 bits"},
      {d::ModemType, "Compatible Hayes", "2400", "Impaire", "7 bits"},
      {d::ModemType, "Minitel 2", "1200", "Paire", "7 bits"},
      {d::Speed, "2400", "2400", "Paire", "7 bits"},
      {d::Parity, "Aucune", "2400", "Aucune", "8 bits"},
      {d::ModemType, "Minitel 1 ou 1B", "1200", "Paire", "7 bits"},
  };
  Script s;
  s.WaitFor(dlg::Directory, &dir_).Then("choose", Do([&] {
                                          ASSERT_TRUE(auto_::Select(dir_, d::Speed, "2400"));
                                          for (const auto& c : cases) {
                                            ASSERT_TRUE(auto_::Select(dir_, c.control, c.item))
                                                << c.item;
                                            EXPECT_EQ(Selected(dir_, d::Speed), c.speed) << c.item;
                                            EXPECT_EQ(Selected(dir_, d::Parity), c.parity)
                                                << c.item;
                                            EXPECT_EQ(Selected(dir_, d::Format), c.format)
                                                << c.item;
                                          }
                                          ASSERT_TRUE(
                                              auto_::Select(dir_, d::ModemType, "Minitel 2"));
                                          EXPECT_TRUE(Shown(dir_, d::Number));
                                          EXPECT_FALSE(Shown(dir_, d::ModemParameters));
                                          EXPECT_TRUE(auto_::Press(dir_, cmd::Cancel));
                                        }));
  EXPECT_EQ(Run(s), 0);
}

TEST_F(DirectoryDialogTest, SaveRefusesANameTheFileCannotHoldAndDeleteLoadsTheEntryBefore) {
  const std::string before = GetIni();
  Script s;
  s.WaitFor(dlg::Directory, &dir_)
      .Then("bad name", Do([&] {
              ASSERT_TRUE(auto_::SetText(dir_, d::Name, "a]b"));
              ASSERT_TRUE(auto_::Press(dir_, d::Save));
              ASSERT_EQ(boxes_.size(), 1u);
              EXPECT_NE(boxes_[0].find("ne peut pas désigner un serveur"), std::string::npos);
              EXPECT_EQ(GetIni(), before);
            }))
      .Then("default entry", Do([&] {
              ASSERT_TRUE(auto_::Select(dir_, d::Entries, "Défaut"));
              ASSERT_TRUE(auto_::Press(dir_, d::Delete));
              EXPECT_EQ(Items(dir_, d::Entries).size(), 5u);
            }))
      .Then("delete the last", Do([&] {
              ASSERT_TRUE(auto_::Select(dir_, d::Entries, "a]b"));
              ASSERT_TRUE(auto_::Press(dir_, d::Delete));
              EXPECT_EQ(Selected(dir_, d::Entries), "Sans port");
              ASSERT_TRUE(auto_::Press(dir_, d::Delete));
              EXPECT_EQ(Selected(dir_, d::Entries), "BBS");
              EXPECT_EQ(platform::GetDlgItemText(dir_, d::Name), "BBS");
              EXPECT_EQ(Selected(dir_, d::Speed), "9600");  // loaded
              EXPECT_TRUE(auto_::Press(dir_, cmd::Cancel));
            }));
  EXPECT_EQ(Run(s), 0);
  EXPECT_EQ(ListEntries(), (std::vector<std::string>{Defaut(), "T\xE9l\xE9tel", "BBS"}));
  EXPECT_EQ(Stored("BBS", str::KeyPort), "COM2:9600,n,8,1");
}

TEST_F(DirectoryDialogTest, OkWithAPortThatDoesNotOpenKeepsTheDialogAndTheOldPort) {
  MapPort(3, "/nonexistent/tty");
  Script s;
  s.WaitFor(dlg::Directory, &dir_)
      .Then("port 3", Do([&] {
              ASSERT_TRUE(auto_::Select(dir_, d::Port, "COM3"));
              ASSERT_TRUE(auto_::Press(dir_, cmd::Ok));
              EXPECT_EQ(boxes_,
                        std::vector<std::string>{"Impossible d'ouvrir le port de communication."});
              EXPECT_EQ(auto_::FindDialog(dlg::Directory), dir_);
              EXPECT_EQ(host_->port.port_index(), 0);
              EXPECT_EQ(platform::ListGetCurSel(dir_, d::Port), 0);
            }))
      .Then("the second port", Do([&] {
              ASSERT_TRUE(auto_::Select(dir_, d::Entries, "BBS"));
              ASSERT_TRUE(auto_::Press(dir_, cmd::Ok));
            }));
  EXPECT_EQ(Run(s), 1);
  EXPECT_EQ(host_->port.port_index(), 1);
  EXPECT_EQ(host_->port.line().baud, 9600u);
  EXPECT_EQ(host_->port.line().dataBits, 8);
  EXPECT_EQ(host_->live.name, "BBS");
  EXPECT_EQ(host_->live.modem.type, modem::Direct);
  EXPECT_EQ(host_->mode_changes, std::vector<int>{mode::Bbs});
  EXPECT_EQ(host_->live.mode, mode::Bbs);
}

TEST_F(DirectoryDialogTest, ANetworkTargetTypedInThePortBoxGetsAPortName) {
  testing::Listener listener;
  Script s;
  s.WaitFor(dlg::Directory, &dir_)
      .Then("bad target", Do([&] {
              ASSERT_TRUE(auto_::SetText(dir_, d::Port, "nowhere:23"));
              ASSERT_TRUE(auto_::Press(dir_, cmd::Ok));
              ASSERT_EQ(boxes_.size(), 1u);
              EXPECT_NE(boxes_[0].find("Port inconnu"), std::string::npos);
            }))
      .Then("target", Do([&] {
              ASSERT_TRUE(auto_::SetText(dir_, d::Port, listener.target()));
              ASSERT_TRUE(auto_::Select(dir_, d::ModemType, "Liaison directe"));
              ASSERT_TRUE(auto_::SetText(dir_, d::Name, "Serveur TCP"));
              ASSERT_TRUE(auto_::Press(dir_, d::Save));
              EXPECT_EQ(Selected(dir_, d::Port), "COM3 \x97 " + listener.target());
              ASSERT_TRUE(auto_::Press(dir_, cmd::Ok));
            }));
  EXPECT_EQ(Run(s), 1);
  EXPECT_EQ(StoredRaw("Ports", "COM3"), listener.target());
  EXPECT_EQ(Stored("Serveur TCP", str::KeyPort), "COM3:1200,e,7,1");
  EXPECT_EQ(host_->port.port_index(), 2);
  EXPECT_TRUE(host_->port.is_open());
  EXPECT_EQ(boxes_.size(), 1u);  // the bad target's only
}

TEST_F(DirectoryDialogTest, OkMakesTheWorkingCopiesLive) {
  host_->text_sending_answer = true;
  host_->text_sending_edit = [](settings::TextSendParams& p) { p.line_reply = "{ENVOI}"; };
  Script s;
  s.WaitFor(dlg::Directory, &dir_).Then("edit", Do([&] {
                                          ASSERT_TRUE(auto_::Select(dir_, d::Entries, "Télétel"));
                                          ASSERT_TRUE(auto_::Select(dir_, d::Mode, "Vidéotex 80"));
                                          ASSERT_TRUE(auto_::Press(dir_, d::TextSendParameters));
                                          ASSERT_TRUE(
                                              auto_::Select(dir_, d::MacroLevel,
                                                            ""));  // no level: no macro to run
                                          ASSERT_TRUE(auto_::Check(dir_, d::Call, false));
                                          ASSERT_TRUE(auto_::Press(dir_, cmd::Ok));
                                        }));
  EXPECT_EQ(Run(s), 1);
  EXPECT_EQ(host_->text_sending_modes, std::vector<int>{mode::Videotex80});
  EXPECT_EQ(host_->live.text_send.line_reply, "{ENVOI}");
  EXPECT_EQ(host_->live.macro_level, 0);
  EXPECT_EQ(host_->live.exec_macro, 0);
  EXPECT_FALSE(host_->live.modem.call_server);
  EXPECT_EQ(host_->mode_changes, std::vector<int>{mode::Videotex80});
  EXPECT_EQ(host_->live.name, "T\xE9l\xE9tel");
}

TEST_F(DirectoryDialogTest, ManySectionsAndBadModemTypesNeitherHangNorCrash) {
  std::string ini = GetIni();
  for (int i = 0; i < 1000; ++i) ini += "[S" + std::to_string(i) + "]\nPort=COM1:1200,e,7,1\n";
  ini += "[Vieux]\nPort=COM1:1200,e,7,1\nModemType=118\n";
  ini += "[Abc]\nPort=COM1:1200,e,7,1\nModemType=abc\n";
  const std::string long_name(300, 'L');
  ini += "[" + long_name + "]\nPort=COM2:9600,n,8,1\n";
  PutIni(ini);
  Script s;
  s.WaitFor(dlg::Directory, &dir_)
      .Then("select", Do([&] {
              EXPECT_EQ(platform::ListGetCount(dir_, d::Entries), 1007);
              ASSERT_TRUE(auto_::Select(dir_, d::Entries, long_name));
              EXPECT_EQ(platform::GetDlgItemText(dir_, d::Name), std::string(kEntryNameMax, 'L'));
              EXPECT_EQ(Selected(dir_, d::Speed), "9600");
              ASSERT_TRUE(auto_::Press(dir_, d::Delete));  // the entry of the file, not a cut name
              EXPECT_EQ(platform::ListGetCount(dir_, d::Entries), 1006);
              ASSERT_TRUE(auto_::Select(dir_, d::Entries, "Vieux"));
              EXPECT_EQ(Selected(dir_, d::ModemType), "Compatible Hayes");
              ASSERT_TRUE(auto_::Select(dir_, d::Entries, "Abc"));
              EXPECT_EQ(Selected(dir_, d::ModemType), "Minitel 1 ou 1B");
              ASSERT_TRUE(auto_::Select(dir_, d::Entries, "S999"));
              EXPECT_TRUE(auto_::Press(dir_, cmd::Cancel));
            }));
  EXPECT_EQ(Run(s), 0);
  EXPECT_EQ(Stored("Vieux", str::KeyModemType), "504");
  EXPECT_EQ(Stored("Abc", str::KeyModemType), "502");
  EXPECT_EQ(FindEntryExact(ListEntries(), long_name), -1);
  EXPECT_EQ(ListEntries().size(), 1006u);
}

}  // namespace
}  // namespace corvil::comm
