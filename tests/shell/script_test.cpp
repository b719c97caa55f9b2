#include "shell/automate/script.h"

#include <gtest/gtest.h>

namespace corvil::automate {
namespace {

TEST(Script, StepsWordsTextsAndComments) {
  std::string error;
  const auto s = ParseScript(
      "# a run\n"
      "log run.log\n"
      "\n"
      "wait-text 3 0 \"Menu \\\"A\\\" # not a comment\" 2.5  # comment\n"
      "dialog 2 set 101 \"\" press 1\n"
      "worker cvilxyzm dialog 100 set 101 \"F.BIN\"\n"
      "type \"é\\\\\"\n",
      &error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->steps.size(), 4u);
  EXPECT_EQ(s->steps[0].verb, "log");
  EXPECT_EQ(s->steps[1].line, 4);
  ASSERT_EQ(s->steps[1].words.size(), 4u);
  EXPECT_EQ(s->steps[1].words[2].text, "Menu \"A\" # not a comment");
  EXPECT_TRUE(s->steps[1].words[2].quoted);
  EXPECT_EQ(s->steps[1].source, "wait-text 3 0 \"Menu \\\"A\\\" # not a comment\" 2.5");
  EXPECT_EQ(s->steps[2].words[3].text, "");
  EXPECT_EQ(s->steps[3].words[0].text, "é\\");
}

TEST(Script, AWorkerSeesOnlyItsOwnLines) {
  std::string error;
  const auto s = ParseWorkerScript(
      "wait 1\nworker cvilxyzm dialog 100 press 1\nworker cvilkerm message-box ok\n", "cvilxyzm",
      &error);
  ASSERT_TRUE(s);
  ASSERT_EQ(s->steps.size(), 1u);
  EXPECT_EQ(s->steps[0].verb, "dialog");
}

TEST(Script, AnUnterminatedTextNamesItsLine) {
  std::string error;
  EXPECT_FALSE(ParseScript("wait 1\ntype \"abc\n", &error));
  EXPECT_EQ(error, "line 2: unterminated text");
}

TEST(Script, Numbers) {
  EXPECT_EQ(ParseSeconds("0.5"), 0.5);
  EXPECT_EQ(ParseSeconds("3"), 3.0);
  EXPECT_FALSE(ParseSeconds("-1"));
  EXPECT_FALSE(ParseSeconds("1s"));
  EXPECT_FALSE(ParseSeconds("nan"));
  EXPECT_EQ(ParseInt("104"), 104);
  EXPECT_FALSE(ParseInt("10x"));
}

}  // namespace
}  // namespace corvil::automate
