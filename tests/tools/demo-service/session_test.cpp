#include "tools/demo-service/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace corvil::demo {
namespace {

// The cursor sent to the sommaire's input field.
std::string MenuField() { return {'\x1f', static_cast<char>(0x40 + MenuPromptRow()), '\x52'}; }

using namespace std::chrono_literals;
using namespace std::string_literals;
using Clock = Session::Clock;

const std::string kAskId = "\x1b\x39\x7b";
const std::string kRollOff = "\x1b\x3a\x6a\x43";
const std::string kTo40 = "\x1b\x3a\x32\x7e";

std::string Sep(Key k) { return {'\x13', static_cast<char>(k)}; }

bool Has(const std::string& bytes, std::string_view what) {
  return bytes.find(what) != std::string::npos;
}

// A visit with a clock of its own.
class Visit : public ::testing::Test {
 protected:
  std::string Start() { return session_.Start(now_); }
  std::string Send(std::string_view bytes) { return session_.Receive(bytes, now_); }
  std::string Press(Key k) { return Send(Sep(k)); }
  std::string Wait(std::chrono::milliseconds d) {
    now_ += d;
    return session_.Tick(now_);
  }
  // Past the welcome page, on the sommaire.
  void ToMenu() {
    Start();
    Send(
        "\x01"
        "Cv;\x04");
    Press(Key::Sommaire);
    ASSERT_EQ(session_.page(), "sommaire");
  }

  Clock::time_point now_ = Clock::time_point() + 1h;
  Session session_{{.identification_wait = 1000ms, .idle_limit = 10min}, now_};
};

TEST_F(Visit, TheWelcomePageWaitsForTheIdentification) {
  const std::string first = Start();
  EXPECT_EQ(first, std::string(kAskCursorPosition) + kAskId);
  EXPECT_EQ(session_.page(), "accueil");
  const std::string welcome = Send(
      "\x01"
      "Cv;\x04");
  EXPECT_EQ(welcome.substr(0, 7), "\x1f\x40\x41\x18\x0a\x0c\x14");
  EXPECT_TRUE(Has(welcome, "Cv;"));
  EXPECT_TRUE(session_.context().identification_answered);
}

TEST_F(Visit, WithoutAnAnswerTheWelcomeComesAfterTheWait) {
  Start();
  EXPECT_EQ(Press(Key::Sommaire), "");  // dropped: the page is not drawn yet
  EXPECT_EQ(Wait(999ms), "");
  ASSERT_TRUE(session_.NextDeadline().has_value());
  EXPECT_EQ(*session_.NextDeadline(), now_ + 1ms);
  const std::string welcome = Wait(1ms);
  EXPECT_TRUE(Has(welcome,
                  "pas de r\x19"
                  "Beponse"));
  EXPECT_TRUE(Has(Press(Key::Sommaire), "Sommaire"));
}

TEST_F(Visit, NavigationWithTheFunctionKeys) {
  ToMenu();
  struct Step {
    Key key;
    const char* page;
  } steps[] = {
      {Key::Guide, "guide-1"},   {Key::Suite, "guide-2"},  {Key::Retour, "guide-1"},
      {Key::Retour, "sommaire"},  // back where GUIDE was pressed
      {Key::Retour, "accueil"},  {Key::Envoi, "sommaire"}, {Key::Sommaire, "sommaire"},
  };
  for (const Step& s : steps) {
    const std::string out = Press(s.key);
    if (session_.page() == "accueil")
      Send(
          "\x01"
          "Cv;\x04");
    EXPECT_EQ(session_.page(), s.page) << static_cast<char>(s.key);
    EXPECT_FALSE(out.empty());
  }
}

TEST_F(Visit, TheArticleIsReadWithSuiteAndRetour) {
  ToMenu();
  Send("1");
  EXPECT_TRUE(Has(Press(Key::Envoi), "Se connecter"));
  EXPECT_EQ(session_.page(), "article-1");
  EXPECT_TRUE(Has(Press(Key::Suite), "Macros"));
  EXPECT_TRUE(Has(Press(Key::Suite), "Transferts"));
  const std::string last = Press(Key::Suite);  // no fourth page: a message
  EXPECT_EQ(session_.page(), "article-3");
  EXPECT_TRUE(Has(last,
                  "\x1f\x40\x41"
                  "Derni"));
  EXPECT_TRUE(Has(Press(Key::Retour), "Macros"));
  EXPECT_TRUE(Has(Press(Key::Repetition), "Macros"));
  Press(Key::Retour);
  Press(Key::Retour);
  EXPECT_EQ(session_.page(), "sommaire");
}

TEST_F(Visit, TheFieldEchoesAndHandlesCorrectionAndAnnulation) {
  ToMenu();
  // The choice field is on the prompt's row from column 18.
  std::string second = MenuField();
  second.back() = '\x53';
  EXPECT_EQ(Send("7"), MenuField() +
                           "\x1b\x43"
                           "7");
  EXPECT_EQ(Send("x"), second +
                           "\x1b\x43"
                           "x");
  EXPECT_EQ(Send("y"), "\x07");  // full: a beep, nothing written
  EXPECT_EQ(Press(Key::Correction), second + "\x1b\x43." + second);
  EXPECT_EQ(Press(Key::Annulation), MenuField() + "\x1b\x43.." + MenuField());
  EXPECT_EQ(Press(Key::Correction), "");  // nothing left to correct
  Send("4");
  Press(Key::Envoi);
  EXPECT_EQ(session_.page(), "tailles");
}

TEST_F(Visit, AnUnknownChoiceIsSignalledOnTheStatusRow) {
  ToMenu();
  Send("42");
  const std::string out = Press(Key::Envoi);
  EXPECT_EQ(session_.page(), "sommaire");
  EXPECT_TRUE(Has(out,
                  "\x1f\x40\x41"
                  "Choix inconnu"));
  EXPECT_TRUE(Has(out, "\x18\x0a\x07"));              // back from row 0, and a beep
  EXPECT_TRUE(Has(out, MenuField() + "\x1b\x43.."));  // the field emptied
  EXPECT_TRUE(Has(Press(Key::Envoi), "Tapez un num"));
}

TEST_F(Visit, AccentedTextComesBackAsTyped) {
  ToMenu();
  Send("5");
  Press(Key::Envoi);
  ASSERT_EQ(session_.page(), "accents");
  // é as the keyboard sends it, echoed the same way into the field.
  EXPECT_TRUE(Has(Send("\x19"
                       "Be"),
                  "\x19"
                  "Be"));
  Send(
      "t\x19"
      "Be");
  const std::string out = Press(Key::Envoi);
  EXPECT_TRUE(Has(out,
                  "Re\x19"
                  "Kcu : \x1b\x43\x19"
                  "Bet\x19"
                  "Be"));
  EXPECT_EQ(session_.context().received, "été");
}

TEST_F(Visit, TheRollPageScrollsInTimeAndAKeyStopsIt) {
  ToMenu();
  Send("8");
  const std::string first = Press(Key::Envoi);
  EXPECT_TRUE(Has(first, "\x1b\x3a\x69\x43"));  // roll mode on
  EXPECT_FALSE(Has(first, "ligne 02"));
  EXPECT_TRUE(Has(Wait(150ms), "ligne 02"));
  EXPECT_TRUE(Has(Wait(150ms), "ligne 03"));
  // SOMMAIRE in the middle: the rest is dropped and roll mode undone.
  const std::string menu = Press(Key::Sommaire);
  EXPECT_EQ(menu.substr(0, 4), kRollOff);
  EXPECT_EQ(Wait(10s).find("ligne"), std::string::npos);
}

TEST_F(Visit, TheEightyColumnPageSwitchesBack) {
  ToMenu();
  Send("9");
  const std::string page = Press(Key::Envoi);
  EXPECT_EQ(page.substr(0, 4), "\x1b\x3a\x32\x7d");
  EXPECT_TRUE(Has(page, "LE MODE 80 COLONNES"));
  const std::string next = Press(Key::Suite);
  EXPECT_EQ(next.substr(0, 4), kTo40);
  EXPECT_EQ(session_.page(), "identification");
  // That page asks again and shows the new answer.
  EXPECT_TRUE(Has(next, kAskId));
  EXPECT_TRUE(Has(Send("\x01"
                       "Pv2\x04"),
                  "Pv2"));
}

// A terminal that answers CSI 6 n is a BBS: it gets the BBS screen, its
// keys redraw it, and CONNEXION/FIN ends the visit.
TEST_F(Visit, ATerminalThatReportsItsCursorGetsTheBbsScreen) {
  Start();
  const std::string screen = Send("\x1b[1;1R");
  EXPECT_EQ(session_.page(), page::kBbs);
  EXPECT_EQ(screen.substr(0, 5), "\x1b[0m\x0c");
  EXPECT_TRUE(Has(Wait(5s), "SAUCE00"));
  EXPECT_TRUE(Has(Press(Key::Suite), "CORVIL BBS"));
  // "d" sends the long text at once, the box that ends it included;
  // Return brings the BBS screen back.
  const std::string text = Send("d");
  EXPECT_EQ(session_.page(), page::kBbsLongText);
  EXPECT_EQ(text.substr(0, 5), "\x1b[0m\x0c");
  EXPECT_TRUE(Has(text, "3000 lignes en couleurs"));
  EXPECT_GE(std::count(text.begin(), text.end(), '\n'), 3000);
  EXPECT_TRUE(Has(Press(Key::Envoi), "CORVIL BBS"));
  Send(
      "\x01"
      "Cv;\x04");  // a late identification changes nothing
  EXPECT_EQ(session_.page(), page::kBbs);
  Press(Key::ConnexionFin);
  EXPECT_TRUE(session_.Finished());
  // The screen's second frame was still due: a visit that is over sends
  // nothing more.
  EXPECT_EQ(Wait(1h), "");
}

TEST_F(Visit, ConnexionFinSaysGoodbyeAndEnds) {
  ToMenu();
  EXPECT_TRUE(Has(Press(Key::ConnexionFin), "Au revoir"));
  EXPECT_TRUE(session_.Finished());
  EXPECT_FALSE(session_.NextDeadline().has_value());
  EXPECT_EQ(Press(Key::Sommaire), "");
}

TEST_F(Visit, AnIdleVisitIsEnded) {
  ToMenu();
  EXPECT_EQ(Wait(9min), "");
  EXPECT_FALSE(session_.Finished());
  Send("1");  // a key starts the count again
  EXPECT_EQ(Wait(9min), "");
  EXPECT_TRUE(Has(Wait(1min), "Au revoir"));
  EXPECT_TRUE(session_.Finished());
}

// A connection that never sends a byte is not a terminal: it does not keep
// its place for the idle limit.
TEST(SilentConnection, IsEndedWithoutAPageAfterThirtySeconds) {
  const Clock::time_point start = Clock::time_point() + 1h;
  Session silent({.idle_limit = 10min}, start);
  silent.Start(start);
  silent.Tick(start + 2s);  // the welcome page without an answer
  ASSERT_TRUE(silent.NextDeadline());
  EXPECT_EQ(*silent.NextDeadline(), start + 30s);
  EXPECT_FALSE(silent.Finished());
  EXPECT_EQ(silent.Tick(start + 30s), "");
  EXPECT_TRUE(silent.Finished());

  Session heard({.idle_limit = 10min}, start);
  heard.Start(start);
  heard.Receive(
      "\x01"
      "Cv;\x04",
      start + 29s);
  heard.Tick(start + 5min);
  EXPECT_FALSE(heard.Finished());
}

TEST_F(Visit, ATelnetClientIsAnsweredAndItsBytesStripped) {
  Start();
  const std::string out = Send(
      "\xff\xfd\x00\xff\xfb\x00\x01"
      "Cv;\x04"s);
  EXPECT_EQ(out.substr(0, 6), "\xff\xfb\x00\xff\xfd\x00"s);
  EXPECT_TRUE(Has(out, "Cv;"));
  // A telnet user's Return and UTF-8 letters work too.
  Send("\r\n");
  ASSERT_EQ(session_.page(), "sommaire");
  EXPECT_EQ(Send("\xC3\xA9"), MenuField() +
                                  "\x1b\x43\x19"
                                  "Be");
}

TEST_F(Visit, ParityBitsFromARawTerminalAreIgnored) {
  Start();
  Send(
      "\x81"
      "Cv;\x84");  // SOH and EOT with their parity bit
  EXPECT_TRUE(session_.context().identification_answered);
  Send(
      "\x93"
      "F");
  EXPECT_EQ(session_.page(), "sommaire");
}

}  // namespace
}  // namespace corvil::demo

namespace corvil::demo {
namespace {

// Whatever arrives, a visit neither crashes nor stops answering: random
// bytes, with function keys and digits among them, in random chunks.
TEST(VisitUnderNoise, AnyByteStreamLeavesTheServiceAnswering) {
  std::mt19937 random(2024);
  const std::string keys = "ABCDEFGH";  // every key but CONNEXION/FIN
  for (int round = 0; round < 40; ++round) {
    Clock::time_point now = Clock::time_point() + 1h;
    Session s({.identification_wait = 100ms, .idle_limit = 10min}, now);
    s.Start(now);
    for (int chunk = 0; chunk < 200; ++chunk) {
      std::string bytes;
      const int n = static_cast<int>(random() % 12);
      for (int i = 0; i < n; ++i) {
        const unsigned r = random() % 10;
        if (r < 3)
          bytes += {'\x13', keys[random() % keys.size()]};
        else if (r < 5)
          bytes += static_cast<char>('0' + random() % 10);
        else
          bytes += static_cast<char>(random() & 0xFF);
      }
      s.Receive(bytes, now);
      now += std::chrono::milliseconds(random() % 400);
      s.Tick(now);
      if (s.Finished()) break;
    }
    if (s.Finished()) continue;
    // Out of any half-received sequence, then to the sommaire.
    s.Receive("\x18\x18\x18", now);
    now += 2s;
    s.Tick(now);
    s.Receive(
        "\x13"
        "F",
        now);
    now += 2s;
    s.Tick(now);
    EXPECT_EQ(s.page(), "sommaire") << "round " << round;
  }
}

}  // namespace
}  // namespace corvil::demo
