// The line reader fed from a script: NULs dropped, Videotex sequences
// skipped on 7-bit lines, the running CRC, "#BREAK#", and a line that
// fills the buffer.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "workers/dax/crc.h"
#include "workers/dax/line_reader.h"

namespace corvil::dax {
namespace {

// Feeds a LineReader from a fixed string and checks the lines, results, CRC and reports that come
// out. BytesLink gives its bytes one at a time and -1 once they are spent, for the waiting read as
// for the poll, so no test sleeps and a line without its CR ends as Failed. What the reader logs,
// shows or reports stays in the link's public fields for the test to compare.
class BytesLink : public worker::EngineLink {
 public:
  explicit BytesLink(std::string bytes) : in_(bytes.begin(), bytes.end()) {}
  int getLinkByte(int) override { return pollLinkByte(); }
  int pollLinkByte() override {
    if (in_.empty()) return -1;
    // Without the cast a byte of 0xFF would become -1 where char is signed, and look like an empty
    // link.
    const int b = static_cast<unsigned char>(in_.front());
    in_.pop_front();
    return b;
  }
  void sendBytes(const std::uint8_t*, std::size_t) override {}
  void sendByte(std::uint8_t) override {}
  void reportProgress(long done, long, const std::string&) override { reports.push_back(done); }
  bool askUploadName(std::string&, std::string&) override { return false; }
  bool askDownloadName(std::string&) override { return false; }
  void writeLog(const std::string& line) override { log += line; }
  void pauseTenths(int) override {}
  void showMessage(const std::string& text) override { messages.push_back(text); }
  void beep(worker::Beep) override {}
  unsigned outputQueued() override { return 0; }
  bool cancelRequested() override { return false; }
  std::string workDirectory() override { return ""; }
  std::uint32_t milliseconds() override { return 0; }

  std::string log;
  std::vector<std::string> messages;
  std::vector<long> reports;

 private:
  std::deque<char> in_;
};

TEST(DaxLineReader, ReadsLinesAsTheWireGivesThem) {
  struct Case {
    const char* label;
    std::string bytes;
    bool eightBit;
    LineReader::Result result;
    std::string line;
  };
  // Strings that hold NULs are built with an explicit length, because a bare literal would end at
  // the first one.
  const Case cases[] = {
      {"plain", "!H\r", false, LineReader::Result::Line, "!H"},
      {"NULs dropped", std::string("!\0\0H\r", 5), false, LineReader::Result::Line, "!H"},
      {"Videotex sequence skipped", std::string("\x1f@A page\n\0\0!H\r", 15), false,
       LineReader::Result::Line, "!H"},
      {"two Videotex sequences in a row skipped", std::string("\x1f@A page\n\x1f@B\n\0!H\r", 20),
       false, LineReader::Result::Line, "!H"},
      {"US kept on 8 bits",
       "\x1f"
       "A\r",
       true, LineReader::Result::Line,
       "\x1f"
       "A"},
      {"a CR ends a skip",
       "ab\x1f"
       "cd\r!H\r",
       false, LineReader::Result::Line, "ab"},
      {"break with more", "#BREAK#now\r", false, LineReader::Result::Break, ""},
      {"no CR", "!H", false, LineReader::Result::Failed, ""},
  };
  for (const Case& c : cases) {
    BytesLink link(c.bytes);
    LineReader reader(link, 9600);
    reader.eightBit = c.eightBit;
    // One call reads one line: where a CR ends a skip, "ab" is the result and the "!H" behind it
    // stays unread.
    EXPECT_EQ(reader.Receive(0), c.result) << c.label;
    if (c.result == LineReader::Result::Line) {
      EXPECT_EQ(reader.line(), c.line) << c.label;
    }
  }
}

TEST(DaxLineReader, KeepsTheCrcOfAllButTheLastFourCharacters) {
  const std::string body = "0400 some payload of a packet";
  BytesLink link(body + "beef\r");
  LineReader reader(link, 9600);
  ASSERT_EQ(reader.Receive(0), LineReader::Result::Line);
  // The four characters "beef" stand where a packet has its CRC and must be left out, although the
  // reader cannot know which are the last four until the CR arrives.
  EXPECT_EQ(reader.runningCrc(), Crc16(body));
}

TEST(DaxLineReader, ALineThatFillsTheBufferIsAProtocolError) {
  // The first line has the greatest length that is accepted, 8191 characters; the second is one
  // longer and fails although a CR follows.
  BytesLink link(std::string(8191, 'a') + "\r" + std::string(8192, 'b') + "\r");
  LineReader reader(link, 9600);
  ASSERT_EQ(reader.Receive(0), LineReader::Result::Line);
  EXPECT_EQ(reader.line().size(), 8191u);
  EXPECT_EQ(reader.Receive(0), LineReader::Result::Overflow);
  // The accepted line must have shown nothing, so the one message belongs to the overflow.
  ASSERT_EQ(link.messages.size(), 1u);
  EXPECT_EQ(link.messages[0], "Erreur de protocole : débordement du tampon de réception");
  EXPECT_NE(link.log.find("Error : Erreur de protocole"), std::string::npos);
}

TEST(DaxLineReader, ReportsProgressAsALineArrives) {
  // 9600 bit/s: every 9600 / 12 - 7 = 793 characters.
  BytesLink link(std::string(1600, 'a') + "\r");
  LineReader reader(link, 9600);
  reader.reportProgress = true;
  reader.position = 1000;
  reader.size = 5000;
  ASSERT_EQ(reader.Receive(0), LineReader::Result::Line);
  // Of 1600 characters, the 793rd and the 1586th cause a report. Each adds five eighths of the
  // characters so far to the starting position, rounded down: 1000 + 495 = 1495 and 1000 + 991 =
  // 1991.
  EXPECT_EQ(link.reports, (std::vector<long>{1000 + 793 * 5 / 8, 1000 + 1586 * 5 / 8}));
}

}  // namespace
}  // namespace corvil::dax
