// The two modem dialogs opened from the directory: the Minitel 1B pulse
// lengths (live at once, put back by Annuler, stored with a Minitel 1B
// entry) and the modem commands (the modem list of CORVIL.MDM with its V23
// filter, a modem's line settings shown in the directory at once and put
// back by Annuler, the edited strings live on OK).
#include <gtest/gtest.h>

#include <fstream>

#include "shell/platform/automation_hooks.h"
#include "shell/platform/dialog.h"
#include "shell/platform/message_queue.h"
#include "tests/comm/dialog_rig.h"

namespace corvil::comm {
namespace {

namespace auto_ = platform::automation;
namespace d = ctl::directory;
namespace m1 = ctl::minitel1b;
namespace mc = ctl::modemcmds;
using platform::Hwnd;
using testing::Closed;
using testing::Do;
using testing::Items;
using testing::PostPress;
using testing::Script;
using testing::Selected;

class ModemDialogs : public testing::ServersFixture {
 protected:
  static void Scroll(Hwnd h, int bar, uint16_t code, uint16_t position = 0) {
    platform::SendMessage(h, platform::wm::HScroll, code,
                          platform::MakeLong(position, static_cast<uint16_t>(bar)));
  }
  static std::string Text(Hwnd h, int id) { return platform::GetDlgItemText(h, id); }
  Hwnd m_ = 0;
};

TEST_F(ModemDialogs, PulseLengthsChangeAtOnceAndAnnulerPutsThemBack) {
  namespace sb = platform::sb;
  Script s;
  s.WaitFor(dlg::Directory, &dir_)
      .Then("open", Do([&] { PostPress(dir_, d::ModemParameters); }))
      .WaitFor(dlg::Minitel1bDialing, &m_)
      .Then("move the bars", Do([&] {
              EXPECT_EQ(Text(m_, m1::HangUpValue), "7");
              EXPECT_EQ(Text(m_, m1::PickUpValue), "11");
              const struct {
                int bar;
                uint16_t code, position;
                int hangup, pickup;
              } moves[] = {
                  {m1::HangUpBar, sb::LineDown, 0, 8, 11},
                  {m1::PickUpBar, sb::PageUp, 0, 8, 10},
                  {m1::HangUpBar, sb::ThumbPosition, 20, 20, 10},
                  {m1::HangUpBar, sb::LineDown, 0, 20, 10},
                  {m1::PickUpBar, sb::Top, 0, 20, 3},
                  {m1::PickUpBar, sb::PageUp, 0, 20, 3},
                  {m1::PickUpBar, sb::Bottom, 0, 20, 20},
                  {m1::PickUpBar, sb::ThumbTrack, 9, 20, 9},
              };
              for (const auto& m : moves) {
                Scroll(m_, m.bar, m.code, m.position);
                EXPECT_EQ(host_->live.modem.hangup_length, m.hangup);
                EXPECT_EQ(host_->live.modem.pickup_length, m.pickup);
                EXPECT_EQ(Text(m_, m1::HangUpValue), std::to_string(m.hangup));
                EXPECT_EQ(platform::GetScrollPos(m_, m1::PickUpBar), m.pickup);
              }
              EXPECT_TRUE(auto_::Press(m_, cmd::Help));
              EXPECT_TRUE(auto_::Press(m_, cmd::Cancel));
            }))
      .Then("closed", Closed(dlg::Minitel1bDialing))
      .Then("put back; open again", Do([&] {
              EXPECT_EQ(host_->live.modem.hangup_length, 7);
              EXPECT_EQ(host_->live.modem.pickup_length, 11);
              PostPress(dir_, d::ModemParameters);
            }))
      .WaitFor(dlg::Minitel1bDialing, &m_)
      .Then("keep", Do([&] {
              Scroll(m_, m1::HangUpBar, sb::LineUp);
              EXPECT_TRUE(auto_::Press(m_, cmd::Ok));
            }))
      .Then("closed", Closed(dlg::Minitel1bDialing))
      .Then("save", Do([&] {
              EXPECT_TRUE(auto_::Press(dir_, d::Save));
              EXPECT_TRUE(auto_::Press(dir_, cmd::Cancel));
            }));
  EXPECT_EQ(RunDirectory(s), 0);
  EXPECT_EQ(host_->help, std::vector<int>{11});
  EXPECT_EQ(host_->live.modem.hangup_length, 6);
  EXPECT_EQ(Stored(Defaut(), str::KeyRaccroche), "6");
  EXPECT_EQ(Stored(Defaut(), str::KeyDecroche), "11");
}

TEST_F(ModemDialogs, ModemCommandsFromTheListOrTyped) {
  const std::vector<std::string> all = {"", testing::Ansi("Hayes générique"),
                                        testing::Ansi("Hayes générique (numérotation décimale)"),
                                        "Modem V.34", "Modem V.90"};
  Script s;
  s.WaitFor(dlg::Directory, &dir_)
      .Then("Hayes", Do([&] {
              ASSERT_TRUE(auto_::Select(dir_, d::ModemType, "Compatible Hayes"));
              PostPress(dir_, d::ModemParameters);
            }))
      .WaitFor(dlg::ModemCommands, &m_)
      .Then("the list at 1200 bit/s is of V23 modems", Do([&] {
              EXPECT_EQ(Items(m_, mc::Modems),
                        (std::vector<std::string>{"", "Modem V.23 (Minitel)"}));
              EXPECT_EQ(platform::IsDlgButtonChecked(m_, mc::V23), 1);
              EXPECT_EQ(Text(m_, mc::Init1), "ATZ");
              EXPECT_EQ(Text(m_, mc::DialPrefix), "ATDT");
              EXPECT_EQ(Text(m_, mc::EndChar), "13");
              EXPECT_EQ(Text(m_, mc::WaitInit1), "10");
              ASSERT_TRUE(auto_::Check(m_, mc::V23, false));
              EXPECT_EQ(Items(m_, mc::Modems), all);
              ASSERT_TRUE(auto_::Select(m_, mc::Modems, "Modem V.90"));
              EXPECT_EQ(Text(m_, mc::Init1), "ATZ");
              EXPECT_EQ(Text(m_, mc::Init1 + 1), "AT&F&C1&D2");
              EXPECT_EQ(Text(m_, mc::Init1 + 2), "ATS7=60");
              EXPECT_EQ(Selected(dir_, d::Speed), "57600");
              EXPECT_EQ(Selected(dir_, d::Format), "8 bits");
              EXPECT_EQ(Selected(dir_, d::Parity), "Aucune");
              EXPECT_TRUE(auto_::Press(m_, cmd::Cancel));
            }))
      .Then("closed", Closed(dlg::ModemCommands))
      .Then("line settings put back", Do([&] {
              EXPECT_EQ(Selected(dir_, d::Speed), "1200");
              EXPECT_EQ(Selected(dir_, d::Format), "7 bits");
              EXPECT_EQ(Selected(dir_, d::Parity), "Paire");
              PostPress(dir_, d::ModemParameters);
            }))
      .WaitFor(dlg::ModemCommands, &m_)
      .Then("type", Do([&] {
              EXPECT_EQ(platform::IsDlgButtonChecked(m_, mc::V23), 0);  // the filter as left
              EXPECT_EQ(Text(m_, mc::Init1 + 1), "");  // the cancelled choice is gone
              ASSERT_TRUE(auto_::SetText(m_, mc::Init1, "AT&F"));
              ASSERT_TRUE(auto_::SetText(m_, mc::Init1 + 4, std::string(60, 'X')));
              ASSERT_TRUE(auto_::SetText(m_, mc::DialPrefix, "ATDP"));
              ASSERT_TRUE(auto_::SetText(m_, mc::EndChar, "0"));
              ASSERT_TRUE(auto_::SetText(m_, mc::WaitInit1, "5"));
              EXPECT_TRUE(auto_::Press(m_, cmd::Ok));
            }))
      .Then("closed", Closed(dlg::ModemCommands))
      .Then("OK", Do([&] { EXPECT_TRUE(auto_::Press(dir_, cmd::Ok)); }));
  EXPECT_EQ(RunDirectory(s), 1);
  const ModemSettings& m = host_->live.modem;
  EXPECT_EQ(m.type, modem::Hayes);
  EXPECT_EQ(m.init, (std::array<std::string, 5>{"AT&F", "", "", "", std::string(40, 'X')}));
  EXPECT_EQ(m.prefix, "ATDP");
  EXPECT_EQ(m.end_char, 13);
  EXPECT_EQ(m.wait_init1, 10);
}

TEST_F(ModemDialogs, AModemListWithAWrongCheckOffersNothing) {
  const std::filesystem::path bad = home_ / "CORVIL.MDM";
  {
    std::ofstream out(bad);
    out << ";Id=0001\n[Modem]\nHayesInit1=ATZ\n";
  }
  host_->modem_list = bad;
  host_->live.modem.type = modem::Hayes;
  host_->live.modem.init = {"AT&F", "", "", "", ""};
  Script s;
  s.WaitFor(dlg::Directory, &dir_)
      .Then("open", Do([&] { PostPress(dir_, d::ModemParameters); }))
      .WaitFor(dlg::ModemCommands, &m_)
      .Then("blank only", Do([&] {
              EXPECT_EQ(Items(m_, mc::Modems), std::vector<std::string>{""});
              ASSERT_TRUE(auto_::Check(m_, mc::V23, false));
              EXPECT_EQ(Items(m_, mc::Modems), std::vector<std::string>{""});
              EXPECT_EQ(Text(m_, mc::Init1), "AT&F");
              EXPECT_TRUE(auto_::Press(m_, cmd::Help));
              EXPECT_TRUE(auto_::Press(m_, cmd::Cancel));
            }))
      .Then("closed", Closed(dlg::ModemCommands))
      .Then("cancel", Do([&] { EXPECT_TRUE(auto_::Press(dir_, cmd::Cancel)); }));
  EXPECT_EQ(RunDirectory(s), 0);
  EXPECT_EQ(host_->help, std::vector<int>{12});
}

}  // namespace
}  // namespace corvil::comm
