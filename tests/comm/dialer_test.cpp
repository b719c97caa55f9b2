#include "comm/dialer.h"

#include <gtest/gtest.h>

#include "comm/line_signals.h"
#include "tests/comm/test_line.h"

namespace corvil::comm {
namespace {

using testing::TestLine;
using Trace = std::vector<std::string>;

// The status-row label as the string table holds it: "Numéro appelé : ".
const std::string kLabel =
    "Num\x19\x42"
    "ero appel\x19\x42"
    "e : ";

ModemSettings Entry(int type, std::string number) {
  ModemSettings s;
  s.type = type;
  s.phone_number = std::move(number);
  s.call_server = true;
  return s;
}

ModemSettings Hayes(std::array<std::string, 5> init, std::string number = "3615") {
  ModemSettings s = Entry(modem::Hayes, std::move(number));
  s.init = std::move(init);
  return s;
}

ModemSettings Minitel1(std::string number, int hang_up = 7, int pick_up = 11) {
  ModemSettings s = Entry(modem::Minitel1, std::move(number));
  s.hangup_length = hang_up;
  s.pickup_length = pick_up;
  return s;
}

// The start of every Minitel 1B call: the line released, the number on the
// status row, the line taken; the digits start at 4000 ms.
Trace Minitel1Start(const std::string& part) {
  Trace t = {"@0 b <1B>9g", "@2000 w <1B>[?{<1B>9<7F><1F>00<18>",
             "@2000 b " + TestLine::Printable(kLabel)};
  if (!part.empty()) t.push_back("@2000 b " + TestLine::Printable(part));
  t.insert(t.end(), {"@2000 w <0A>", "@2000 b <1B>9h"});
  return t;
}

// `count` pulses at `at`: the release command and the take command, each
// followed by its zero bytes.
void Pulses(Trace& t, int at, int count, int hang_up = 7, int pick_up = 11) {
  const auto pad = [](int n) {
    return n > 4 ? "<00*" + std::to_string(n - 3) + ">" : n == 4 ? std::string("<00>") : "";
  };
  for (int i = 0; i < count; ++i) {
    t.push_back("@" + std::to_string(at) + " b <1B>9g" + pad(hang_up));
    t.push_back("@" + std::to_string(at) + " b <1B>9h" + pad(pick_up));
  }
}

struct DialCase {
  const char* name;
  ModemSettings settings;
  Trace trace;
  int64_t end_ms;  // the clock when dialing returns
};

void PrintTo(const DialCase& c, std::ostream* os) { *os << c.name; }

class DialSequence : public ::testing::TestWithParam<DialCase> {};

TEST_P(DialSequence, SendsTheBytesWithTheirWaits) {
  TestLine line;
  line.strings[str::NumberCalled] = kLabel;
  Dialer dialer(line);
  EXPECT_EQ(dialer.DialServer(GetParam().settings), DialResult::Done);
  EXPECT_EQ(line.trace, GetParam().trace);
  EXPECT_EQ(line.now, GetParam().end_ms);
  EXPECT_EQ(line.cleared, 1);
  EXPECT_EQ(line.greyed, 0);
  EXPECT_FALSE(dialer.dialing());
  EXPECT_EQ(line.shown, "");
}

Trace DigitsTen() {
  Trace t = Minitel1Start("10");
  Pulses(t, 4000, 1, 3, 3);
  Pulses(t, 4800, 10, 3, 3);
  return t;
}

Trace PausesThenFive() {
  Trace t = Minitel1Start("~,5");
  Pulses(t, 6500, 5);
  return t;
}

Trace SkipsOthers() {
  Trace t = Minitel1Start("3 6-1");
  Pulses(t, 4000, 3, 20, 20);
  Pulses(t, 4800, 6, 20, 20);
  Pulses(t, 5600, 1, 20, 20);
  return t;
}

INSTANTIATE_TEST_SUITE_P(
    Types, DialSequence,
    ::testing::Values(
        DialCase{"HayesPlain",
                 Hayes({"ATZ", "", "", "", ""}, "0123456789"),
                 {"@0 dtr 0", "@1000 dtr 1", "@1000 w <0D>ATZ<0D>", "@2000 w ATDT0123456789<0D>"},
                 2000},
        DialCase{
            "HayesAllStrings",
            Hayes({"ATZ", "AT&F", "ATE0", "ATM0", "ATX4"}),
            {"@0 dtr 0", "@1000 dtr 1", "@1000 w <0D>ATZ<0D>", "@2000 w AT&F<0D>",
             "@3000 w ATE0<0D>", "@4000 w ATM0<0D>", "@5000 w ATX4<0D>", "@6000 w ATDT3615<0D>"},
            6000},
        DialCase{"HayesInit1EmptyGoesToInit2",
                 Hayes({"", "AT&F", "", "ATM0", ""}),
                 {"@0 dtr 0", "@1000 dtr 1", "@1000 w <0D>AT&F<0D>", "@2000 w ATM0<0D>",
                  "@3000 w ATDT3615<0D>"},
                 3000},
        DialCase{"HayesNoStringsDialsAtOnce",
                 Hayes({"", "", "", "", ""}),
                 {"@0 dtr 0", "@1000 dtr 1", "@1000 w <0D>ATDT3615<0D>"},
                 1000},
        DialCase{"HayesWaitAfterInit1StoredAs5IsRaisedTo10",
                 [] {
                   auto s = Hayes({"ATZ", "", "", "", ""});
                   s.wait_init1 = 5;
                   return s;
                 }(),
                 {"@0 dtr 0", "@1000 dtr 1", "@1000 w <0D>ATZ<0D>", "@2000 w ATDT3615<0D>"},
                 2000},
        DialCase{"HayesLongWaitAfterInit1AndOwnEndChar",
                 [] {
                   auto s = Hayes({"ATZ", "ATL0", "", "", ""});
                   s.wait_init1 = 35;
                   s.end_char = 10;
                   s.prefix = "ATDP";
                   return s;
                 }(),
                 {"@0 dtr 0", "@1000 dtr 1", "@1000 w <0A>ATZ<0A>", "@4500 w ATL0<0A>",
                  "@5500 w ATDP3615<0A>"},
                 5500},
        DialCase{"HayesEndChar0IsCarriageReturn",
                 [] {
                   auto s = Hayes({"", "", "", "", ""});
                   s.end_char = 0;
                   return s;
                 }(),
                 {"@0 dtr 0", "@1000 dtr 1", "@1000 w <0D>ATDT3615<0D>"},
                 1000},
        DialCase{"HayesDialsOnlyTheDigitsBeforeTheServiceCode",
                 Hayes({"", "", "", "", ""}, "36,15&ULLA"),
                 {"@0 dtr 0", "@1000 dtr 1", "@1000 w <0D>ATDT36,15<0D>"},
                 1000},
        DialCase{"HayesWithoutDialPrefixSendsNothing",
                 [] {
                   auto s = Hayes({"ATZ", "", "", "", ""});
                   s.prefix = "";
                   return s;
                 }(),
                 {},
                 0},
        DialCase{"DirectCableNeverDials", Entry(modem::Direct, "3615"), {}, 0},
        DialCase{"Minitel2",
                 Entry(modem::Minitel2, "3615SNCF"),
                 {"@0 w <1B>[?{", "@100 w <1B>9<7F>", "@200 w <1B>9g", "@300 w <1B>9W",
                  "@1100 w <1B>9S", "@1900 w <1B>;a\\S3615", "@2000 w <1B>9h"},
                 2100},
        DialCase{"Minitel1DigitOneIsOnePulseAndZeroTen", Minitel1("10", 3, 3), DigitsTen(), 5600},
        DialCase{"Minitel1TildeAndCommaArePauses", Minitel1("~,5"), PausesThenFive(), 7300},
        DialCase{"Minitel1SkipsOtherCharacters", Minitel1("3 6-1", 20, 20), SkipsOthers(), 6400},
        DialCase{"Minitel1NothingToDial", Minitel1("&ABC"), Minitel1Start(""), 4000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DialServer, NeedsTheCallFlagAndANumber) {
  TestLine line;
  Dialer dialer(line);
  ModemSettings s = Entry(modem::Minitel2, "3615");
  s.call_server = false;
  EXPECT_EQ(dialer.DialServer(s), DialResult::NotWanted);
  s.call_server = true;
  s.phone_number.clear();
  EXPECT_EQ(dialer.DialServer(s), DialResult::NotWanted);
  EXPECT_TRUE(line.trace.empty());
  EXPECT_EQ(line.cleared, 0);
}

TEST(DialServer, HoldsTheBusyLockAndTheFlagWhileItRuns) {
  TestLine line;
  Dialer dialer(line);
  int waits = 0;
  line.on_wait = [&](int64_t) {
    ++waits;
    EXPECT_TRUE(dialer.dialing());
    EXPECT_EQ(line.greyed, 1);
    EXPECT_EQ(line.cleared, 1);
    // A second call meanwhile (the start-up call and the directory) is refused.
    EXPECT_EQ(dialer.DialServer(Entry(modem::Minitel2, "1")), DialResult::Busy);
  };
  EXPECT_EQ(dialer.DialServer(Entry(modem::Minitel2, "3615")), DialResult::Done);
  EXPECT_EQ(waits, 7);
  EXPECT_EQ(line.greyed, 0);
  EXPECT_FALSE(dialer.dialing());
}

TEST(DialServer, ShowsWhatAHayesModemAnswersAndWaitsForQuiet) {
  TestLine line;
  line.Receive(1500, std::string("OK\r\n\0", 5));  // NUL is not shown
  line.Receive(1600, "\r\n");
  Dialer dialer(line);
  EXPECT_EQ(dialer.DialServer(Hayes({"ATZ", "", "", "", ""})), DialResult::Done);
  EXPECT_EQ(line.shown, "OK\r\n\r\n");
  EXPECT_EQ(line.trace.back(), "@2600 w ATDT3615<0D>");
}

TEST(DialServer, DiscardsWhatAMinitel1SendsBetweenPulses) {
  TestLine line;
  line.Receive(500, "\x13\x53");
  Dialer dialer(line);
  EXPECT_EQ(dialer.DialServer(Minitel1("1", 3, 3)), DialResult::Done);
  EXPECT_EQ(line.shown, "");
  EXPECT_EQ(line.trace.at(1), "@2500 w <1B>[?{<1B>9<7F><1F>00<18>");
}

TEST(DialServer, ALineThatNeverGoesQuietDoesNotHoldTheCall) {
  TestLine line;
  line.Stream(0, 50, 'x');
  Dialer dialer(line);
  EXPECT_EQ(dialer.DialServer(Entry(modem::Minitel2, "3615")), DialResult::Done);
  ASSERT_EQ(line.trace.size(), 7u);
  // Each wait ends at most ten seconds after its quiet period.
  EXPECT_EQ(line.trace[1], "@10100 w <1B>9<7F>");
  EXPECT_LE(line.now, 7 * (10000 + 800 + 50));
  EXPECT_FALSE(line.shown.empty());
}

TEST(DialServer, StopsWhenTheProgramQuits) {
  TestLine line;
  line.strings[str::NumberCalled] = kLabel;
  // The quit message comes while the line is being taken.
  line.on_wait = [&](int64_t now) { line.quitting = now >= 2000; };
  Dialer dialer(line);
  EXPECT_EQ(dialer.DialServer(Minitel1("3615")), DialResult::Stopped);
  EXPECT_EQ(line.trace, Minitel1Start("3615"));
  EXPECT_EQ(line.greyed, 0);
  EXPECT_FALSE(dialer.dialing());
}

TEST(DialServer, StopsOnACancelMadeDuringTheCallOnly) {
  TestLine line;
  line.cancel = true;  // left over from an earlier operation
  Dialer dialer(line);
  EXPECT_EQ(dialer.DialServer(Entry(modem::Minitel2, "3615")), DialResult::Done);

  TestLine late;
  late.on_wait = [&](int64_t now) { late.cancel = now >= 300; };
  Dialer d2(late);
  EXPECT_EQ(d2.DialServer(Entry(modem::Minitel2, "3615")), DialResult::Stopped);
  EXPECT_EQ(late.trace.back(), "@300 w <1B>9W");
}

TEST(DialServer, AHangUpDuringTheCallEndsIt) {
  TestLine line;
  Dialer dialer(line);
  bool hung_up = false;
  line.on_wait = [&](int64_t now) {
    if (now >= 2000 && !hung_up) {
      hung_up = true;
      dialer.HangUp(modem::Hayes);
    }
  };
  EXPECT_EQ(dialer.DialServer(Hayes({"ATZ", "AT&F", "", "", ""})), DialResult::Stopped);
  EXPECT_EQ(line.trace, (Trace{"@0 dtr 0", "@1000 dtr 1", "@1000 w <0D>ATZ<0D>", "@2000 w AT&F<0D>",
                               "@2000 dtr 0", "@3000 dtr 1"}));
  EXPECT_FALSE(dialer.dialing());
}

struct HangUpCase {
  int type;
  int mode;
  Trace trace;
};

void PrintTo(const HangUpCase& c, std::ostream* os) { *os << c.type << " in mode " << c.mode; }

class HangUpCommand : public ::testing::TestWithParam<HangUpCase> {};

TEST_P(HangUpCommand, SendsWhatTheModemNeeds) {
  TestLine line;
  line.screen_mode = GetParam().mode;
  Dialer dialer(line);
  dialer.HangUp(GetParam().type);
  EXPECT_EQ(line.trace, GetParam().trace);
}

INSTANTIATE_TEST_SUITE_P(
    Types, HangUpCommand,
    ::testing::Values(HangUpCase{modem::Hayes, mode::Videotex40, {"@0 dtr 0", "@1000 dtr 1"}},
                      HangUpCase{modem::Minitel1, mode::Videotex40, {"@0 w <1B>9g"}},
                      HangUpCase{modem::Minitel1, mode::Unix, {"@0 w <1B>[?{<1B>9g"}},
                      HangUpCase{modem::Minitel1, mode::Bbs, {"@0 w <1B>9g"}},
                      HangUpCase{modem::Minitel2, mode::Videotex80, {"@0 w <1B>9g<1B>9W"}},
                      HangUpCase{modem::Minitel2, mode::Unix, {"@0 w <1B>[?{<1B>9g<1B>9W"}},
                      HangUpCase{modem::Direct, mode::Unix, {}}));

TEST(ServerHangUp, DropsDtrOfAHayesModemUnlessReplaying) {
  TestLine line;
  Dialer dialer(line);
  dialer.ServerHangUp(modem::Hayes, /*replaying=*/true);
  dialer.ServerHangUp(modem::Minitel1, false);
  dialer.ServerHangUp(modem::Minitel2, false);
  EXPECT_TRUE(line.trace.empty());
  dialer.ServerHangUp(modem::Hayes, false);
  EXPECT_EQ(line.trace, (Trace{"@0 dtr 0", "@1000 dtr 1"}));
}

TEST(LineSignals, BreakDtrAndCarrier) {
  TestLine line;
  SendBreak(line);
  EXPECT_EQ(line.trace, (Trace{"@0 break 1", "@400 break 0"}));

  // DTR comes back even when the program quits during the drop.
  line.trace.clear();
  line.on_wait = [&](int64_t) { line.quitting = true; };
  DropDtr(line, 10);
  EXPECT_EQ(line.trace, (Trace{"@400 dtr 0", "@400 dtr 1"}));

  line.carrier = false;
  EXPECT_FALSE(CarrierPresent(line, modem::Hayes));
  EXPECT_TRUE(CarrierPresent(line, modem::Minitel1));
  EXPECT_TRUE(CarrierPresent(line, modem::Direct));
  line.carrier = true;
  EXPECT_TRUE(CarrierPresent(line, modem::Hayes));
}

}  // namespace
}  // namespace corvil::comm
