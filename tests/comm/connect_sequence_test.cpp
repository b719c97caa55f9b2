// The directory command and the start-up call: the keypad put away and
// brought back, the macro bar refreshed, dialing after OK only, and the
// macro of the entry posted after a call that was not interrupted.
#include "comm/connect_sequence.h"

#include <gtest/gtest.h>

#include "shell/platform/automation_hooks.h"
#include "tests/comm/dialog_rig.h"

namespace corvil::comm {
namespace {

namespace auto_ = platform::automation;
namespace d = ctl::directory;
using testing::Do;
using testing::Script;

class ConnectSequence : public testing::ServersFixture {
 protected:
  void Connect(Script& s) {
    s.Start();
    RunConnectSequence(*host_);
    EXPECT_TRUE(s.done()) << s.failure();
  }
};

TEST_F(ConnectSequence, TheKeypadIsPutAwayAndBroughtBackEvenOnAnnuler) {
  host_->keypad_shown = true;
  Script s;
  s.WaitFor(dlg::Directory, &dir_).Then("cancel", Do([&] {
                                          EXPECT_FALSE(host_->keypad_shown);
                                          EXPECT_TRUE(auto_::Press(dir_, cmd::Cancel));
                                        }));
  Connect(s);
  EXPECT_EQ(host_->commands,
            (std::vector<int>{cmd::FunctionKeys, cmd::MacroBarRefresh, cmd::FunctionKeys}));
  EXPECT_TRUE(host_->keypad_shown);
  EXPECT_EQ(Stored(Defaut(), str::KeyFunctionKey), "1");
  EXPECT_TRUE(host_->dialed.empty());
}

TEST_F(ConnectSequence, OkDialsTheChosenServerAndPostsItsMacro) {
  host_->keypad_shown = true;  // Télétel has no keypad stored: it stays away
  Script s;
  s.WaitFor(dlg::Directory, &dir_).Then("Teletel", Do([&] {
                                          ASSERT_TRUE(auto_::Select(dir_, d::Entries, "Télétel"));
                                          EXPECT_TRUE(auto_::Press(dir_, cmd::Ok));
                                        }));
  Connect(s);
  EXPECT_EQ(host_->commands, (std::vector<int>{cmd::FunctionKeys, cmd::MacroBarRefresh}));
  ASSERT_EQ(host_->dialed.size(), 1u);
  EXPECT_EQ(host_->dialed[0].name, "T\xE9l\xE9tel");
  EXPECT_EQ(host_->dialed[0].modem.phone_number, "3615");
  EXPECT_TRUE(host_->dialed[0].modem.call_server);
  EXPECT_EQ(host_->posted, std::vector<int>{cmd::DefineMacros + 3});
}

TEST_F(ConnectSequence, NoMacroWithoutTheCallBoxOrAfterAnInterruptedCall) {
  const struct {
    bool call;
    DialResult result;
    bool posted;
  } cases[] = {
      {true, DialResult::Done, true},     {true, DialResult::NotWanted, true},
      {true, DialResult::Stopped, false}, {true, DialResult::Busy, false},
      {false, DialResult::Done, false},
  };
  for (const auto& c : cases) {
    host_->posted.clear();
    host_->dial_result = c.result;
    Script s;
    s.WaitFor(dlg::Directory, &dir_).Then("OK", Do([&] {
                                            ASSERT_TRUE(auto_::Select(dir_, d::Entries, "Télétel"));
                                            ASSERT_TRUE(auto_::Check(dir_, d::Call, c.call));
                                            EXPECT_TRUE(auto_::Press(dir_, cmd::Ok));
                                          }));
    Connect(s);
    EXPECT_EQ(host_->posted.size(), c.posted ? 1u : 0u) << c.call << static_cast<int>(c.result);
  }
}

TEST_F(ConnectSequence, StartUp) {
  Script s;
  s.WaitFor(dlg::Directory, &dir_).Then("OK", Do([&] {
                                          EXPECT_TRUE(auto_::Press(dir_, cmd::Ok));
                                        }));
  s.Start();
  EXPECT_EQ(RunStartupDirectory(*host_), 1);
  EXPECT_TRUE(s.done()) << s.failure();
  EXPECT_EQ(host_->commands, std::vector<int>{cmd::MacroBarRefresh});
  EXPECT_TRUE(host_->dialed.empty());

  // The call at start-up follows the entry's own flag and macro.
  host_->live.modem.call_server = true;
  host_->live.exec_macro = 10;
  StartupCall(*host_);
  EXPECT_EQ(host_->dialed.size(), 1u);
  EXPECT_EQ(host_->posted, std::vector<int>{cmd::Macro10});
  host_->live.modem.call_server = false;
  StartupCall(*host_);
  EXPECT_EQ(host_->dialed.size(), 2u);
  EXPECT_EQ(host_->posted.size(), 1u);
}

}  // namespace
}  // namespace corvil::comm
