// The macro engine: a macro's text typed as if from the keyboard, with its
// "^" codes for control bytes and Minitel keys, waits for a string or for
// silence on the line, prompts for a parameter or a password, chaining to
// another macro and level changes. It runs inside the caller; its waits keep
// the program alive through the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvil::automation {

class MacroHost;

// A macro's text is run up to this length, a quoted text (wait string,
// prompt) and an answer up to the other.
constexpr size_t kMacroRunLength = 255;
constexpr size_t kMacroQuoted = 32;
// The silence before a chain of ^x0 (Shift+F10), which would otherwise wait
// without end on a quiet line: ten tenths, as its key number says.
constexpr int kChainTenSilence = 10;

// Overwrites a text before it is let go (a password must not stay in memory).
void WipeText(std::string& text);

// The progress window's texts while waiting for `text` and for `seconds`.
std::string StringWaitStatus(std::string_view text);
std::string SilenceWaitStatus(int seconds);

class MacroEngine {
 public:
  explicit MacroEngine(MacroHost& host) : host_(host) {}
  MacroEngine(const MacroEngine&) = delete;
  MacroEngine& operator=(const MacroEngine&) = delete;

  // Runs macro `number` (0-9) of `level` (1-30) to its end, a cancel or an
  // "Annuler" in a prompt. The caller refuses a second one while running().
  void Run(int level, int number);
  // Runs `text` as the macro of (level, number); chains load from the host.
  void RunText(int level, int number, std::string text);

  bool running() const { return running_; }
  int level() const { return level_; }
  int number() const { return number_; }

 private:
  enum class Step { Next, Chain, Stop };
  Step Execute(const std::string& text);
  // One "^" code at text[i] (the character after the circumflex); i moves
  // past what it used.
  Step Code(const std::string& text, size_t& i);
  // The quoted text that starts at text[i] (a '"'); i moves past it and the
  // character that follows it.
  static std::string Quoted(const std::string& text, size_t& i);
  bool WaitForString(const std::string& wanted);
  bool WaitForSilence(int tenths);
  bool Ask(bool password, const std::optional<std::string>& prompt);

  MacroHost& host_;
  bool running_ = false;
  int level_ = 0;
  int number_ = 0;
};

}  // namespace corvil::automation
