// Page-by-page recording: which keys record, the text written, the menu
// item 112 and the pause of dialog 13.
#include <gtest/gtest.h>

#include <string>

#include "automation/page_keeper.h"
#include "fake_host.h"

namespace corvil::automation {
namespace {
using testing::FakeHost;
using testing::GetFile;
namespace fs = std::filesystem;

class RecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::TestDir();
    host_.replay = &keeper_.replay();
    host_.rows.assign(3, "");
    host_.rows[0] = "status";
    host_.rows[2] = "last row";
  }
  FileChoice Choice(bool replace = false) { return {dir_, "pages.txt", replace}; }
  std::string File() { return GetFile(dir_ / "pages.txt"); }
  static constexpr const char* kScreen = "status\r\n\r\nlast row\r\n";

  fs::path dir_;
  FakeHost host_;
  PageKeeper keeper_{host_};
};

TEST_F(RecordingTest, KeysThatRecordThePage) {
  struct Key {
    int command;
    bool by_default;  // with the boxes as they start
  };
  const Key keys[] = {{cmd::Envoi, false},        {cmd::Retour, false},
                      {cmd::Repetition, false},   {cmd::Guide, false},
                      {cmd::Annulation, false},   {cmd::Sommaire, false},
                      {cmd::Correction, false},   {cmd::Suite, true},
                      {cmd::ConnexionFin, false}, {cmd::RecordNow, false}};
  RecordTriggers all;
  all.envoi = all.retour = all.repetition = all.guide = all.sommaire = true;
  for (const bool every : {false, true}) {
    for (const Key& k : keys) {
      ASSERT_TRUE(keeper_.StartRecording(Choice(true), every ? all : RecordTriggers{}));
      keeper_.BeforeFunctionKey(k.command);
      const bool recorded = every
                                ? k.command != cmd::Annulation && k.command != cmd::Correction &&
                                      k.command != cmd::ConnexionFin && k.command != cmd::RecordNow
                                : k.by_default;
      EXPECT_EQ(File(), recorded ? kScreen : "") << k.command << (every ? " all set" : "");
      keeper_.StopRecording();
    }
  }
}

TEST_F(RecordingTest, TheDialogBoxes) {
  RecordTriggers t;
  namespace box = ctl::recordpages;
  for (int id : {box::OnEnvoi, box::OnSuite, box::OnEnvoiPage, box::OnRetour, box::OnRepetition,
                 box::OnGuide, box::OnSommaire, box::OnDemand, box::OnTab})
    ASSERT_NE(TriggerForControl(t, id), nullptr) << id;
  EXPECT_EQ(TriggerForControl(t, 516), nullptr);
  EXPECT_EQ(TriggerForControl(t, box::OnSommaire), &t.sommaire);
  EXPECT_EQ(TriggerForControl(t, box::OnTab), &t.tabs);
  // As they start: SUITE and on demand only.
  EXPECT_TRUE(t.suite && t.onDemand);
  EXPECT_FALSE(t.envoi || t.retour || t.repetition || t.guide || t.sommaire);
  EXPECT_FALSE(t.pageFeed || t.tabs);
}

TEST_F(RecordingTest, TextOfAScreen) {
  host_.rows = {"", "Prix : 12\xE9 \xB7\xB7", "a  b    c"};
  RecordTriggers t;
  EXPECT_EQ(ScreenText(host_, t), "\r\nPrix : 12\xC3\xA9 \xC2\xB7\xC2\xB7\r\na  b    c\r\n");
  t.pageFeed = true;
  t.tabs = true;
  EXPECT_EQ(ScreenText(host_, t), "\r\nPrix : 12\xC3\xA9 \xC2\xB7\xC2\xB7\r\na  b\tc\r\n\f\r\n");
}

TEST_F(RecordingTest, BlanksToTabs) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case& c : {Case{"", ""}, Case{"abc", "abc"}, Case{"        x", "\tx"},
                        Case{"abcdefg x", "abcdefg x"},  // one blank before a stop stays
                        Case{"abcdef  x", "abcdef\tx"}, Case{"a                 b", "a\t\t  b"},
                        Case{"abcdefgh  x", "abcdefgh  x"}})
    EXPECT_EQ(BlanksToTabs(c.in), c.out) << '"' << c.in << '"';
}

TEST_F(RecordingTest, AppendOrReplace) {
  ASSERT_TRUE(keeper_.StartRecording(Choice(), RecordTriggers{}));
  keeper_.RecordNow();
  keeper_.StopRecording();
  ASSERT_TRUE(keeper_.StartRecording(Choice(), RecordTriggers{}));
  keeper_.BeforeFunctionKey(cmd::Suite);
  keeper_.StopRecording();
  EXPECT_EQ(File(), std::string(kScreen) + kScreen);  // nothing between two pages
  ASSERT_TRUE(keeper_.StartRecording(Choice(true), RecordTriggers{}));
  keeper_.Shutdown();
  EXPECT_EQ(File(), "");
}

TEST_F(RecordingTest, RecordNowFollowsTheOnDemandRecording) {
  RecordTriggers no_demand;
  no_demand.onDemand = false;
  ASSERT_TRUE(keeper_.StartRecording(Choice(), no_demand));
  EXPECT_EQ(host_.record_now, -1);
  EXPECT_FALSE(keeper_.RecordNowEnabled());
  keeper_.RecordNow();
  keeper_.StopRecording();
  EXPECT_EQ(host_.record_now, -1);
  EXPECT_EQ(File(), "");

  ASSERT_TRUE(keeper_.StartRecording(Choice(), RecordTriggers{}));
  EXPECT_EQ(host_.record_now, 1);
  EXPECT_TRUE(keeper_.RecordNowEnabled());
  keeper_.StopRecording();
  EXPECT_EQ(host_.record_now, 0);
  EXPECT_FALSE(keeper_.RecordNowEnabled());
}

TEST_F(RecordingTest, PauseWhileDialog13IsShown) {
  ASSERT_TRUE(keeper_.StartRecording(Choice(), RecordTriggers{}));
  keeper_.PauseRecording();
  keeper_.RecordNow();  // the file is closed meanwhile
  EXPECT_TRUE(keeper_.RecordingOpen());
  keeper_.ResumeRecording();  // "&Continuer"
  keeper_.RecordNow();
  EXPECT_EQ(File(), kScreen);
  EXPECT_EQ(host_.record_now, 1);

  // "&Continuer" when the file cannot be reopened: the recording ends
  // without a message, and item 112 is greyed with it.
  keeper_.PauseRecording();
  fs::remove_all(dir_);
  keeper_.ResumeRecording();
  EXPECT_FALSE(keeper_.RecordingOpen());
  EXPECT_EQ(host_.record_now, 0);
  EXPECT_TRUE(host_.errors.empty());
}

TEST_F(RecordingTest, FailuresToOpen) {
  struct Failure {
    FileChoice choice;
    int message;
  };
  for (const Failure& f : {Failure{{dir_ / "none", "p.txt", true}, str::CannotCreateFile},
                           Failure{{dir_ / "none", "p.txt", false}, str::CannotUpdateFile},
                           Failure{{"/proc", "p.txt", false}, str::CannotUpdateFile}}) {
    host_.errors.clear();
    EXPECT_FALSE(keeper_.StartRecording(f.choice, RecordTriggers{}));
    EXPECT_FALSE(keeper_.RecordingOpen());
    ASSERT_EQ(host_.errors.size(), 1u);
    EXPECT_EQ(host_.errors[0].first, f.message);
    EXPECT_EQ(host_.record_now, -1);
  }
}

// A replayed page can be recorded, while the capture gets no marker.
TEST_F(RecordingTest, RecordingDuringAReplay) {
  testing::PutFile(dir_ / "old.log", std::string(20, 'a') + "\xFF\xFF" + std::string(20, 'b'));
  ASSERT_TRUE(keeper_.StartReplay({dir_, "old.log"}));
  ASSERT_TRUE(keeper_.StartRecording(Choice(), RecordTriggers{}));
  keeper_.BeforeFunctionKey(cmd::Suite);
  EXPECT_EQ(Replay::CommandForKey(cmd::Suite), cmd::ReplayNext);
  keeper_.RecordNow();
  EXPECT_EQ(File(), std::string(kScreen) + kScreen);
}

}  // namespace
}  // namespace corvil::automation
