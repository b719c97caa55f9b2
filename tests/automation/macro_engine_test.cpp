// The macro engine over a scripted line: texts to bytes, keys and waits.
// Received bytes arrive at given times on a clock that only the waits move.
#include "automation/macro_engine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "automation/macro_host.h"

namespace corvil::automation {
namespace {

struct Arrival {
  uint64_t at_ms;
  uint8_t byte;
};

class ScriptedHost : public MacroHost {
 public:
  std::vector<std::string> events;
  std::deque<Arrival> line;
  std::map<std::pair<int, int>, std::string> macros;
  uint64_t now = 0;
  uint64_t cancel_at = UINT64_MAX;  // the user presses "Annuler" then
  bool answer_ok = true;
  std::string answer;
  std::optional<std::string> asked_prompt;

  void EncodeChar(uint8_t c) override { events.push_back(Hex("char", c)); }
  void WriteByte(uint8_t b) override { events.push_back(Hex("byte", b)); }
  void FunctionKey(int command) override { events.push_back("key " + std::to_string(command)); }
  int NextByte(int tenths) override {
    EXPECT_GT(tenths, 0);
    const uint64_t until = now + static_cast<uint64_t>(tenths) * 100;
    if (!line.empty() && line.front().at_ms <= until && line.front().at_ms <= cancel_at) {
      now = std::max(now, line.front().at_ms);
      const uint8_t b = line.front().byte;
      line.pop_front();
      return b;
    }
    now = until;
    return -1;
  }
  void Wait(int tenths) override {
    now += static_cast<uint64_t>(tenths) * 100;
    events.push_back("pause " + std::to_string(tenths));
  }
  void DecodeByte(uint8_t b) override { events.push_back(Hex("shown", b)); }
  uint64_t NowMs() override { return now; }
  bool CancelRequested() override { return now >= cancel_at; }
  void ShowStatus(const std::string& status, bool create) override {
    events.push_back(std::string(create ? "status " : "update ") + status);
  }
  bool AskParameter(const std::optional<std::string>& prompt, std::string* a) override {
    asked_prompt = prompt;
    events.push_back("ask " + prompt.value_or("(own label)"));
    *a = answer;
    return answer_ok;
  }
  bool AskPassword(std::string* a) override {
    events.push_back("password");
    *a = answer;
    return answer_ok;
  }
  void Minimise() override { events.push_back("minimise"); }
  void Restore() override { events.push_back("restore"); }
  std::string LoadMacro(int level, int number) override {
    events.push_back("load " + std::to_string(level) + " " + std::to_string(number));
    const auto it = macros.find({level, number});
    return it == macros.end() ? std::string() : it->second;
  }

  void Arrive(uint64_t at_ms, const std::string& bytes, uint64_t gap_ms = 0) {
    for (const char c : bytes) {
      line.push_back({at_ms, static_cast<uint8_t>(c)});
      at_ms += gap_ms;
    }
  }

 private:
  static std::string Hex(const char* what, uint8_t b) {
    char s[24];
    std::snprintf(s, sizeof s, "%s %02X", what, b);
    return s;
  }
};

std::vector<std::string> Chars(const std::string& text, const char* what = "char") {
  std::vector<std::string> out;
  for (const char c : text) {
    char s[24];
    std::snprintf(s, sizeof s, "%s %02X", what, static_cast<uint8_t>(c));
    out.push_back(s);
  }
  return out;
}

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::vector<std::string> RunMacroText(ScriptedHost& host, const std::string& text, int level = 1,
                                      int number = 0) {
  MacroEngine engine(host);
  engine.RunText(level, number, text);
  EXPECT_FALSE(engine.running());
  return host.events;
}

// Texts without waits: what goes to the keyboard, the line and the keys.
TEST(MacroEngineTest, CodesToBytesAndKeys) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {"plain text is typed", "AB", {"char 41", "char 42"}},
      {"^M is CR", "^M", {"byte 0D"}},
      {"^[ and ^; are ESC", "^[^;", {"byte 1B", "byte 1B"}},
      {"^@ is NUL", std::string("^@"), {"byte 00"}},
      {"^< ^> ^_ ^]", "^<^>^_^]", {"byte 1C", "byte 1E", "byte 1F", "byte 1D"}},
      {"^^ is the circumflex", "^^", {"byte 5E"}},
      {"^SA to ^SI are the keys", "^SA^SB^SH^SI", {"key 701", "key 702", "key 708", "key 709"}},
      {"^S1 is SEP then 1", "^S1", {"byte 13", "byte 31"}},
      {"^SJ is SEP then J", "^SJ", {"byte 13", "byte 4A"}},
      {"^S at the end is SEP then 0", "x^S", {"char 78", "byte 13", "byte 00"}},
      {"^z and ^~ give nothing", "^z^~", {}},
      {"^ before a high byte gives nothing",
       "^\xE9"
       "a",
       {"char 61"}},
      {"^a types a", "^a", {"char 61"}},
      {"^1 types 1", "^1", {"char 31"}},
      {"^ at the end is dropped", "A^", {"char 41"}},
      {"^w0 does nothing", "^w0B", {"char 42"}},
      {"^w alone does nothing", "^wB", {"char 42"}},
      {"an empty wait string waits for nothing", "^w\"\"B", {"char 42"}},
      {"^x without a digit does nothing", "^xB", {"char 42"}},
      {"^l without a digit does nothing", "^lB", {"char 42"}},
      {"^l0 and ^l31 change nothing", "^l0^l31B", {"char 42"}},
      {"^i and ^r", "^i^r", {"minimise", "restore"}},
      {"ATZ^M", "ATZ^M", {"char 41", "char 54", "char 5A", "byte 0D"}},
  };
  for (const Case& c : cases) {
    ScriptedHost host;
    EXPECT_EQ(RunMacroText(host, c.text), c.events) << c.name;
  }
}

TEST(MacroEngineTest, TextIsRunUpTo255Characters) {
  ScriptedHost host;
  const std::vector<std::string> events = RunMacroText(host, std::string(300, 'a'));
  EXPECT_EQ(events.size(), 255u);
}

// ATZ^M^w"OK": OK must be seen in the raw bytes, then a pause of 0.2 s.
TEST(MacroEngineTest, StringWaitEndsAtThePauseAfterTheText) {
  ScriptedHost host;
  host.Arrive(1000, "xO", 50);
  host.Arrive(1100, std::string("\0K", 2));  // a NUL between is ignored: OK seen
  host.Arrive(1200, "K!", 50);               // shown while no pause of 0.2 s came
  host.Arrive(1300, "z");
  const auto events = RunMacroText(host, "ATZ^M^w\"OK\"B");
  EXPECT_EQ(events, Join({Chars("ATZ"),
                          {"byte 0D", "status Attente de : \"OK\""},
                          Chars("xOKK!z", "shown"),
                          {"update ", "char 42"}}));
  EXPECT_GE(host.now, 1500u);
}

TEST(MacroEngineTest, StringWaitMatchesOnlyBytesItRead) {
  ScriptedHost host;
  host.Arrive(100, "OXK");  // never "OK" in a row
  host.cancel_at = 5000;
  RunMacroText(host, "^w\"OK\"B");
  EXPECT_EQ(host.events.back(), "shown 4B");  // cancelled: nothing typed after
}

TEST(MacroEngineTest, QuotedTextsAreCutAt32Characters) {
  ScriptedHost host;
  const std::string wanted(32, 'a');
  host.Arrive(100, wanted);
  // 33 characters: the 33rd is skipped and the closing quote is typed.
  const auto events = RunMacroText(host, "^w\"" + wanted + "bc\"");
  EXPECT_EQ(events.front(), "status " + StringWaitStatus(wanted));
  EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()),
            (std::vector<std::string>{"char 63", "char 22"}));
}

TEST(MacroEngineTest, StringThenSilence) {
  ScriptedHost host;
  host.Arrive(100, "OK");
  host.Arrive(1000, "a");
  const auto events = RunMacroText(host, "^w\"OK\"2B");
  EXPECT_EQ(events, (std::vector<std::string>{"status Attente de : \"OK\"", "shown 4F", "shown 4B",
                                              "update ", "status Attente de 2 secondes", "shown 61",
                                              "update ", "char 42"}));
  EXPECT_GE(host.now, 3000u);
  EXPECT_LT(host.now, 3300u);
}

TEST(MacroEngineTest, SilenceWaitRestartsWithEachByte) {
  ScriptedHost host;
  host.Arrive(500, "abc", 500);
  const auto events = RunMacroText(host, "^w1B");
  EXPECT_EQ(events.front(), "status Attente de 1 seconde");
  EXPECT_EQ(events.back(), "char 42");
  EXPECT_GE(host.now, 2500u);  // the last byte at 1500, then 1 s of silence
  EXPECT_LT(host.now, 2800u);
}

// ^w3 on a line that sends a byte every second ends only on "Annuler".
TEST(MacroEngineTest, SilenceWaitOnABusyLineEndsOnCancel) {
  ScriptedHost host;
  for (uint64_t t = 1000; t < 60000; t += 1000) host.Arrive(t, "x");
  host.cancel_at = 30050;
  const auto events = RunMacroText(host, "^w3B");
  EXPECT_EQ(events.back(), "shown 78");
  EXPECT_LT(host.now, 30400u);  // seen within a short step, not after 3 s
}

TEST(MacroEngineTest, ParameterAndPassword) {
  {
    ScriptedHost host;
    host.answer = "dupont";
    const auto events = RunMacroText(host, "^?\"Nom :\"^M");
    EXPECT_EQ(events, Join({{"ask Nom :"}, Chars("dupont"), {"byte 0D"}}));
  }
  {
    ScriptedHost host;
    host.answer = "x";
    EXPECT_EQ(RunMacroText(host, "^?A"),
              (std::vector<std::string>{"ask (own label)", "char 78", "char 41"}));
  }
  {
    ScriptedHost host;
    host.answer = "y";
    EXPECT_EQ(RunMacroText(host, "^?\"\"A"),
              (std::vector<std::string>{"ask (own label)", "char 79", "char 41"}));
  }
  {
    ScriptedHost host;
    host.answer = "s3cret";
    EXPECT_EQ(RunMacroText(host, "^*^SA"), Join({{"password"}, Chars("s3cret"), {"key 701"}}));
  }
  {
    ScriptedHost host;  // "Annuler" ends the macro at once
    host.answer_ok = false;
    EXPECT_EQ(RunMacroText(host, "^*ABC"), (std::vector<std::string>{"password"}));
  }
}

// ^l12^x3 runs macro Shift+F3 of level 12 after 0.3 s of silence and a
// further pause of 0.3 s; the rest of the first text is dropped.
TEST(MacroEngineTest, LevelChangeAndChain) {
  ScriptedHost host;
  host.macros[{12, 2}] = "Z";
  host.Arrive(0, "ab", 200);
  MacroEngine engine(host);
  engine.RunText(1, 0, "^l12^x3DROPPED");
  EXPECT_EQ(host.events,
            (std::vector<std::string>{"shown 61", "shown 62", "pause 3", "load 12 2", "char 5A"}));
  EXPECT_EQ(engine.level(), 12);
  EXPECT_EQ(engine.number(), 2);
  EXPECT_GE(host.now, 200u + 300u + 300u);
}

TEST(MacroEngineTest, ChainToShiftF10HasABoundedSilence) {
  ScriptedHost host;
  host.macros[{3, 9}] = "^x1";
  host.macros[{3, 0}] = "E";
  const auto events = RunMacroText(host, "^x0", 3, 4);
  EXPECT_EQ(events,
            (std::vector<std::string>{"pause 3", "load 3 9", "pause 3", "load 3 0", "char 45"}));
  EXPECT_EQ(host.now, uint64_t{kChainTenSilence * 100 + 300 + 100 + 300});
}

TEST(MacroEngineTest, CancelStopsAChainAndTheText) {
  ScriptedHost host;
  host.cancel_at = 100;
  host.macros[{1, 1}] = "never";
  EXPECT_EQ(RunMacroText(host, "^x2"), (std::vector<std::string>{}));
}

TEST(MacroEngineTest, RunLoadsTheMacroOfLevelAndNumber) {
  ScriptedHost host;
  host.macros[{12, 3}] = "Q";
  MacroEngine engine(host);
  engine.Run(12, 3);
  EXPECT_EQ(host.events, (std::vector<std::string>{"load 12 3", "char 51"}));
  ScriptedHost empty;
  MacroEngine none(empty);
  none.Run(2, 0);
  EXPECT_EQ(empty.events, (std::vector<std::string>{"load 2 0"}));
}

}  // namespace
}  // namespace corvil::automation
