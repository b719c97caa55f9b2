// The text sender: reply tokens, the cutting of long lines, the signs read
// on the page, and whole sendings against a scripted server whose answers
// go through the real decoder and page.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "automation/text_sender.h"
#include "terminal/terminal.h"

namespace corvil::automation {
namespace {

using settings::TextSendParams;

// Records a reply as text: typed characters as they are, bytes as <XX>,
// keys as [701].
struct ReplyLog : ReplySink {
  std::string out;
  void Type(uint8_t c) override { out += static_cast<char>(c); }
  void WriteByte(uint8_t b) override {
    char t[8];
    std::snprintf(t, sizeof t, "<%02X>", b);
    out += t;
  }
  void RunKey(int command) override { out += "[" + std::to_string(command) + "]"; }
};

TEST(ReplyText, TokensKeysAndPlainText) {
  const struct {
    const char* reply;
    const char* sent;
  } cases[] = {
      {"{SUITE}", "[708]"},
      {"{suite 2}", "[708][708]"},
      {"{SUITE 0}", ""},
      {"{Envoi}ok{CONNEXION/FIN}", "[701]ok[709]"},
      {"{CONNEXION}", "[709]"},
      {"{CR}", "\r"},
      {"{CSI}A", "\x1b[A"},
      {"{NUL}", "<00>"},
      {"{DEL}{XON}{SEP}", "\x7f\x11\x13"},
      {"{CR   3}", "\r\r\r"},
      {"<rien>", ""},
      {"<Rien>", ""},
      {"", ""},
      {"abc", "abc"},
      {"{FOO}", "{FOO}"},
      {"{SUITE", "{SUITE"},
      {"{SUITE x}", "{SUITE x}"},
      {"{SUITE2}", "{SUITE2}"},
      {"{{CR}}", "{\r}"},
      {"a{}b", "a{}b"},
  };
  for (const auto& c : cases) {
    ReplyLog log;
    SendReply(c.reply, log);
    EXPECT_EQ(log.out, c.sent) << c.reply;
  }
}

TEST(ReplyText, HugeCountIsBounded) {
  ReplyLog log;
  SendReply("{CR 99999999999999999999}", log);
  EXPECT_EQ(log.out.size(), 32767u);
}

TEST(LinePieces, CutsAtWordBoundaries) {
  const std::string s39(39, 'x');
  const std::string s40(40, 'x');
  const struct {
    std::string line;
    int width;
    bool split;
    size_t send, rest;
  } cases[] = {
      {s39, 40, true, 39, 39},  // fits: whole
      {s40, 40, true, 39, 39},  // no break: 39 at a time
      {std::string(100, 'x'), 40, true, 39, 39},
      // a comma that is the last break ends the first piece; the blank after it
      // goes
      {std::string(30, 'a') + ", " + std::string(20, 'b'), 40, true, 31, 32},
      // a space at the cut is not sent
      {std::string(35, 'a') + " " + std::string(10, 'b'), 40, true, 35, 36},
      // an opening parenthesis begins the next piece
      {std::string(35, 'a') + "(" + std::string(10, 'b'), 40, true, 35, 35},
      // break-after at W-1 is not a break position; break-before there is
      {std::string(39, 'a') + "." + std::string(5, 'b'), 40, true, 39, 39},
      {std::string(38, 'a') + "." + std::string(5, 'b'), 40, true, 39, 39},
      {std::string(37, 'a') + "." + std::string(5, 'b'), 40, true, 38, 38},
      {std::string(39, 'a') + " " + std::string(5, 'b'), 40, true, 39, 40},
      // a break at position 0 does not count
      {" " + std::string(50, 'a'), 40, true, 39, 39},
      // the last break wins over an earlier one
      {"aa bb cc " + std::string(40, 'd'), 40, true, 8, 9},
      // without splitting: the page width at a time
      {std::string(200, 'x'), 80, false, 80, 80},
      {std::string(40, 'x'), 80, false, 40, 40},
      {"", 40, true, 0, 0},
  };
  for (const auto& c : cases) {
    const Piece p = NextPiece(c.line, c.width, c.split);
    EXPECT_EQ(p.send, c.send) << c.line;
    EXPECT_EQ(p.rest, c.rest) << c.line;
  }
}

TEST(Paste, ShortSingleLinesAreTypedAtOnce) {
  const struct {
    const char* text;
    int column, width;
    bool atOnce;
  } cases[] = {
      {"abc", 10, 40, true},  {"abc", 36, 40, true}, {"abc", 37, 40, false},
      {"abc", 38, 40, false}, {"abc", 38, 80, true}, {"ab\r\n", 0, 40, false},
      {"a\nb", 0, 40, false}, {"", 39, 40, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TypedAtOnce(c.text, c.column, c.width), c.atOnce) << c.text << " at " << c.column;
}

class PageFixture : public ::testing::Test, public terminal::Host {
 protected:
  int NextByte(int) override { return -1; }
  void Put(int row, int col, const std::string& text) {
    term_.page.MoveCursor(row, col);
    for (char c : text) term_.decoder.DecodeByte(static_cast<uint8_t>(c));
  }
  terminal::Terminal term_{*this, mode::Unix};
};

TEST_F(PageFixture, SignsReadOnThePage) {
  // Cursor positions are counted from column 1, rows as on the page.
  const auto line = [](auto f) {
    TextSendParams p;
    p.line_column = 0;
    f(p);
    return p;
  };
  const struct {
    const char* what;
    TextSendParams params;
    int row, col;  // where the cursor is left
    PacingSign sign;
  } cases[] = {
      {"cursor column", line([](TextSendParams& p) { p.line_column = 1; }), 5, 0,
       PacingSign::LineEnd},
      {"other column", line([](TextSendParams& p) { p.line_column = 1; }), 5, 3, PacingSign::None},
      {"line string", line([](TextSendParams& p) {
         p.line_string = "OK>";
         p.line_string_col = 1;
       }),
       3, 3, PacingSign::LineEnd},
      {"line string without column", line([](TextSendParams& p) { p.line_string = "OK>"; }), 3, 3,
       PacingSign::None},
      {"end cursor", line([](TextSendParams& p) {
         p.end_row = 24;
         p.end_column = 1;
         p.line_column = 1;
       }),
       24, 0, PacingSign::PageEnd},
      {"end cursor row not set", line([](TextSendParams& p) { p.end_column = 1; }), 24, 0,
       PacingSign::None},
      {"end string", line([](TextSendParams& p) {
         p.end_string = "SUITE";
         p.end_string_row = 10;
         p.end_string_col = 5;
       }),
       1, 0, PacingSign::PageEnd},
      {"end string elsewhere", line([](TextSendParams& p) {
         p.end_string = "SUITE";
         p.end_string_row = 10;
         p.end_string_col = 6;
       }),
       1, 0, PacingSign::None},
      {"page change before line end", line([](TextSendParams& p) {
         p.page_row = 1;
         p.page_column = 1;
         p.line_column = 1;
       }),
       1, 0, PacingSign::PageChange},
      {"page string", line([](TextSendParams& p) {
         p.page_string = "Page 2";
         p.page_string_row = 0;
         p.page_string_col = 70;
       }),
       4, 4, PacingSign::PageChange},
      {"end before page change", line([](TextSendParams& p) {
         p.end_row = 4;
         p.end_column = 5;
         p.page_row = 4;
         p.page_column = 5;
       }),
       4, 4, PacingSign::PageEnd},
      {"text beyond the row", line([](TextSendParams& p) {
         p.page_string = "Page 2xxxxxxxxxxx";
         p.page_string_row = 0;
         p.page_string_col = 70;
       }),
       4, 4, PacingSign::None},
  };
  Put(3, 0, "OK>");
  Put(10, 4, "SUITE");
  Put(0, 69, "Page 2");
  for (const auto& c : cases) {
    term_.page.MoveCursor(c.row, c.col);
    EXPECT_EQ(SignOnPage(c.params, term_.page), c.sign) << c.what;
  }
}

// A server behind the line: what the sender types reaches `react`, which
// may answer; answers come out of NextByte one byte at a time. Time passes
// only in NextByte, a tenth of a second for each tenth waited in vain.
class Sending : public ::testing::Test, public TextSendHost, public terminal::Host {
 protected:
  // terminal::Host
  int NextByte(int tenths) override {
    if (!answer_.empty()) {
      const int b = static_cast<uint8_t>(answer_.front());
      answer_.pop_front();
      return b;
    }
    tenthsWaited_ += tenths;
    if (!later_.empty()) {
      Answer(later_);
      later_.clear();
      return -1;
    }
    if (tenthsWaited_ > 100000) ADD_FAILURE() << "the sender does not stop";
    if (onIdle_ && onIdle_()) cancel_ = true;
    return -1;
  }
  // TextSendHost
  void Type(uint8_t c) override {
    typed_ += static_cast<char>(c);
    if (react_) react_(static_cast<char>(c));
  }
  void WriteByte(uint8_t b) override { typed_ += static_cast<char>(b); }
  void RunKey(int command) override {
    typed_ += "[" + std::to_string(command) + "]";
    if (react_) react_('\0');
  }
  void DecodeByte(int byte) override { term_.decoder.DecodeByte(static_cast<uint8_t>(byte)); }
  const terminal::Page& Page() const override { return term_.page; }
  size_t OutputQueued() const override { return queued_; }
  bool CancelRequested() const override { return cancel_; }
  void SetCancel(bool on) override { cancel_ = on; }
  void BeginSending() override { events_.push_back("begin"); }
  void FinishSending() override { events_.push_back("finish"); }
  bool QuitPending() const override { return quitPending_; }
  void CloseMainWindow() override { events_.push_back("close"); }

  void Answer(const std::string& bytes) {
    answer_.insert(answer_.end(), bytes.begin(), bytes.end());
  }

  // An echoing Unix host: each character comes back, CR as CR LF.
  void Echo() {
    react_ = [this](char c) { Answer(c == '\r' ? std::string("\r\n") : std::string(1, c)); };
  }

  void SendText(const std::string& text) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    TextSender(*this, params_).Send(f);
  }

  TextSendParams params_ = [] {
    TextSendParams p;
    p.line_reply = "{CR}";
    p.line_column = 1;
    return p;
  }();
  terminal::Terminal term_{*this, mode::Unix};
  std::deque<char> answer_;
  std::string later_;  // what the server sends after its next silence
  std::function<void(char)> react_;
  std::function<bool()> onIdle_;  // true: "Arrêter" pressed
  std::string typed_;
  std::vector<std::string> events_;
  long tenthsWaited_ = 0;
  size_t queued_ = 0;
  bool cancel_ = false;
  bool quitPending_ = false;
};

TEST_F(Sending, EachLineFollowedByTheLineReply) {
  Echo();
  term_.page.MoveCursor(1, 0);
  SendText("one\r\ntwo\nthree\r\n");
  EXPECT_EQ(typed_, "one\rtwo\rthree\r");
  EXPECT_EQ(events_, (std::vector<std::string>{"begin", "finish"}));
  EXPECT_FALSE(cancel_);
}

TEST_F(Sending, CursorAfterTextTakesTheLineReplyFirst) {
  Echo();
  Answer("login: ");
  while (!answer_.empty()) DecodeByte(NextByte(1));
  SendText("me\n");
  EXPECT_EQ(typed_, "\rme\r");
}

TEST_F(Sending, NoReplySendsTheLineEndsAsTheyAre) {
  params_.line_reply = "<Rien>";
  // The line end comes back once the server has taken the line.
  react_ = [this](char c) {
    if (c == '\n')
      later_ = "\r\n";
    else if (c != '\r')
      Answer(std::string(1, c));
  };
  SendText("ab\r\ncd\r\n");
  EXPECT_EQ(typed_, "ab\r\ncd\r\n");
  EXPECT_FALSE(cancel_);
}

TEST_F(Sending, SplitPiecesEachGetTheReplyCycle) {
  Echo();
  params_.split_line = true;
  const std::string line = std::string(70, 'a') + " " + std::string(20, 'b');
  SendText(line + "\n");
  EXPECT_EQ(typed_, std::string(70, 'a') + "\r" + std::string(20, 'b') + "\r");
}

TEST_F(Sending, UnsplitLongLineGoesAtPageWidth) {
  params_.split_line = false;
  std::vector<std::string> pieces(1);
  react_ = [&](char c) {
    if (c == '\r') {
      pieces.emplace_back();
      Answer("\r\n");
    } else {
      pieces.back() += c;
    }
  };
  SendText(std::string(200, 'x') + "\r\nnext\r\n");
  EXPECT_EQ(typed_, std::string(200, 'x') + "\rnext\r");
  EXPECT_EQ(pieces.size(), 3u);
}

TEST_F(Sending, ServerThatNeverAnswersStopsTheSending) {
  // Nothing comes back: 30 rounds without a sign end the sending.
  SendText("one\ntwo\n");
  EXPECT_EQ(typed_, "one\r");
  EXPECT_EQ(events_, (std::vector<std::string>{"begin", "finish"}));
  EXPECT_FALSE(cancel_);  // cleared once the sending is over
}

TEST_F(Sending, StoppedInTheMiddle) {
  Echo();
  int lines = 0;
  react_ = [&](char c) {
    Answer(c == '\r' ? "\r\n" : std::string(1, c));
    if (c == '\r' && ++lines == 2) cancel_ = true;  // "Arrêter" during the second reply
  };
  SendText("one\ntwo\nthree\nfour\n");
  EXPECT_EQ(typed_, "one\rtwo\r");
  EXPECT_EQ(events_, (std::vector<std::string>{"begin", "finish"}));
}

TEST_F(Sending, StopWhileTheServerStreams) {
  // A server that never falls silent: the stop still ends the wait.
  int idle = 0;
  react_ = [&](char) { Answer(std::string(5000, '.')); };
  onIdle_ = [&] { return ++idle > 1000; };
  params_.wait_line = 5;
  params_.line_column = 0;
  SendText("one\ntwo\n");
  EXPECT_EQ(events_.back(), "finish");
}

TEST_F(Sending, PageChangeGetsThePageReply) {
  params_.page_string = "Page";
  params_.page_string_row = 1;
  params_.page_string_col = 1;
  params_.page_reply = "{FF}";
  int lines = 0;
  react_ = [&](char c) {
    if (c == '\r') {
      // After two lines the server shows a new page with its title.
      if (++lines == 2)
        Answer("\x1b[2J\x1b[1;1HPage\x1b[2;1H");
      else
        Answer("\r\n");
    } else if (c == '\x0c') {
      Answer("\x1b[1;1H    \x1b[2;1H");  // taken: the title goes
    }
  };
  SendText("a\nb\nc\n");
  EXPECT_EQ(typed_,
            "a\rb\r\x0c"
            "c\r");
}

TEST_F(Sending, NoCursorMoveIsAnEndOfPage) {
  params_.no_cursor_move = true;
  params_.end_reply = "{SUITE}";
  params_.line_column = 0;
  params_.line_string = "?";
  params_.line_string_col = 1;
  // The server takes a line in silence; SUITE brings its prompt.
  react_ = [&](char c) {
    if (c == '\0') Answer("\r\n?");
  };
  SendText("a\nb\n");
  EXPECT_EQ(typed_, "a\r[708]b\r[708]");
  EXPECT_EQ(events_, (std::vector<std::string>{"begin", "finish"}));
}

TEST_F(Sending, FlowControlWaitsForTheQueue) {
  Echo();
  queued_ = 20000;
  int polls = 0;
  onIdle_ = [&] {
    if (++polls == 50) queued_ = 0;
    return false;
  };
  SendText("x\n");
  EXPECT_EQ(typed_, "x\r");
  EXPECT_GE(polls, 50);
}

TEST_F(Sending, BinaryAndEmptyFiles) {
  Echo();
  SendText("");
  EXPECT_EQ(typed_, "");
  EXPECT_EQ(events_, (std::vector<std::string>{"begin", "finish"}));
  std::string binary;
  for (int k = 0; k < 2000; ++k) binary += static_cast<char>((k * 37) & 0xFF);
  // A fixed wait paces it: no sign is looked for on a page the bytes scramble.
  params_.line_reply = "<Rien>";
  params_.wait_line = 1;
  SendText(binary);
  EXPECT_TRUE(typed_ == binary);
}

TEST_F(Sending, QuitDuringTheSendingClosesAfterwards) {
  Echo();
  react_ = [&](char) {
    cancel_ = true;
    quitPending_ = true;
  };
  SendText("one\ntwo\n");
  EXPECT_EQ(events_, (std::vector<std::string>{"begin", "finish", "close"}));
}

}  // namespace
}  // namespace corvil::automation
