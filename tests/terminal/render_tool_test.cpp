// corvil-render run as a program on small streams of our own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ToolRun {
  int status;
  std::string out;
};

ToolRun RunTool(const std::string& args) {
  const std::string command = std::string(CORVIL_RUN_DIR) + "/corvil-render " + args;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, {}};
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string WriteStream(const std::string& name, const std::string& bytes) {
  const std::string path = std::string(CORVIL_TEST_TMP) + "/" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(CorvilRender, AllOutputsInOrder) {
  // Clear, row 2 "Bonjour" in red with an e acute, identification request.
  const std::string path = WriteStream("render-videotex.vdt",
                                       "\x0c\x1f\x42\x41\x1b\x41"
                                       "Bonjour \x19\x42"
                                       "e\x1b\x39\x7b\x1b\x61");
  const ToolRun run = RunTool("--speed 4800 --parity n --answers --state --cells --text " + path);
  ASSERT_EQ(run.status, 0);
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 25u + 25u + 9u + 1u);
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "Bonjour \xC3\xA9");  // UTF-8
  // Cells: 40 per row; 'B' red on black, the blank words of mode 140 elsewhere.
  EXPECT_EQ(lines[25 + 2].substr(0, 24), "42:00000100 6f:00000100 ");
  EXPECT_EQ(lines[25 + 2].size(), 40u * 12u - 1u);
  EXPECT_EQ(lines[25 + 5].substr(0, 11), "20:000080c0");
  const std::vector<std::string> state(lines.begin() + 50, lines.begin() + 59);
  EXPECT_EQ(state, (std::vector<std::string>{"mode=140", "row=2", "col=9", "cursor_visible=0",
                                             "roll=0", "insert=0", "form=0", "fg=1", "bg=0"}));
  EXPECT_EQ(lines[59], "01 50 76 32 04 1f 42 49");
}

TEST(CorvilRender, StandardInputModesAndAnswersOfTheLine) {
  const std::string path = WriteStream("render-ansi.ans", "\x1b[2J\x1b[1;31mred\x1b[5;10Hx");
  ToolRun run = RunTool("--mode 143 --state < " + path);
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(Lines(run.out)[0], "mode=143");
  EXPECT_EQ(Lines(run.out)[1], "row=5");
  EXPECT_EQ(Lines(run.out)[2], "col=10");
  EXPECT_EQ(Lines(run.out)[7], "fg=9");

  run = RunTool("--modem 502 --answers - < " + WriteStream("render-pro.vdt", "\x1b\x39\x72"));
  EXPECT_EQ(run.out, "\n");  // a Minitel used as a modem answers itself
  run = RunTool("--answers " + WriteStream("render-pro2.vdt", "\x1b\x39\x72"));
  EXPECT_EQ(run.out, "1b 3a 73 48\n");
}

TEST(CorvilRender, Failures) {
  EXPECT_EQ(RunTool("--text /nonexistent/stream.vdt 2>/dev/null").status, 1);
  EXPECT_EQ(RunTool(std::string("--text ") + CORVIL_TEST_TMP + " 2>/dev/null").status,
            1);  // a directory
  EXPECT_EQ(RunTool("--mode 150 2>/dev/null </dev/null").status, 2);
  EXPECT_EQ(RunTool("--bogus 2>/dev/null </dev/null").status, 2);
  const ToolRun message = RunTool("/nonexistent/stream.vdt 2>&1");
  EXPECT_NE(message.out.find("/nonexistent/stream.vdt"), std::string::npos) << message.out;
}

}  // namespace
