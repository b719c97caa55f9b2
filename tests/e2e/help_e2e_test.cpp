// Every help topic the running program opens, from each dialog and chooser
// with a help button and from the menu, is a page beside the program with
// that topic's anchor.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "tests/e2e/harness.h"

namespace corvil::e2e {
namespace {

namespace fs = std::filesystem;

TEST(CorvilHelp, EveryTopicOpenedIsInTheShippedPages) {
  LineRun run("help-topics");
  ASSERT_TRUE(run.ok());
  // The Unix mode, so that the font chooser opens.
  run.LineSettings("ModeScreen=142\n");
  // The choosers of the capture, the replay and the file to send have no
  // template of their own (id 0).
  run.Start(
      "log run.log\n"
      "dialog 2 press 1038 select 111 \"Minitel 1 ou 1B\" press 112\n"
      "dialog 10 press 1038 press 2\n"
      "wait 0.3\n"
      "dialog 2 select 111 \"Compatible Hayes\" press 112\n"
      "dialog 11 press 1038 press 2\n"
      "wait 0.3\n"
      "dialog 2 press 2\n"
      "command 600\n"
      "command 601\n"
      "command 319\n"
      "dialog 28 press 1038 press 2\n"
      "command 107\n"
      "dialog 0 press 1038\n"
      "file-dialog cancel\n"
      "command 108\n"
      "dialog 0 press 1038\n"
      "file-dialog cancel\n"
      "command 109\n"
      "dialog 4 press 1038\n"
      "file-dialog cancel\n"
      "command 110\n"
      "dialog 19 press 1038\n"
      "file-dialog cancel\n"
      "command 113\n"
      "dialog 0 press 1038\n"
      "file-dialog cancel\n"
      "command 115\n"
      "dialog 19 press 1038\n"
      "file-dialog cancel\n"
      "command 302\n"
      "dialog 5 press 1038 press 2\n"
      "quit\n");
  const Outcome o = run.Wait(60);
  const std::string log = run.Log();
  ASSERT_EQ(o.status, 0) << log;

  const std::regex asked("help: file://([^#\\s]+)(#context-(\\d+))?");
  std::set<std::string> topics;
  std::istringstream lines(log);
  for (std::string l; std::getline(lines, l);) {
    std::smatch m;
    if (!std::regex_search(l, m, asked)) continue;
    const fs::path page = m[1].str();
    topics.insert(page.filename().string() + m[2].str());
    ASSERT_TRUE(fs::exists(page)) << l;
    EXPECT_EQ(page.parent_path(), fs::path(CORVIL_RUN_DIR)) << l;
    if (m[3].matched) {
      const std::string html = ReadAll(page);
      EXPECT_NE(html.find("id=\"context-" + m[3].str() + "\""), std::string::npos) << l;
    }
  }
  // The walk reached every dialog with a help button.
  const std::set<std::string> want = {"CORVIL.html#context-1",
                                      "CORVIL.html#context-11",
                                      "CORVIL.html#context-12",
                                      "CORVIL.html",
                                      "SABREL.html",
                                      "CORVIL.html#context-18",
                                      "CORVIL.html#context-8",
                                      "CORVIL.html#context-7",
                                      "CORVIL.html#context-9",
                                      "CORVIL.html#context-10",
                                      "CORVIL.html#context-19",
                                      "CORVIL.html#context-4"};
  EXPECT_EQ(topics, want) << log;
}

}  // namespace
}  // namespace corvil::e2e
