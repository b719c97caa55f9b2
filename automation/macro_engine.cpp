#include "automation/macro_engine.h"

#include <algorithm>

#include "automation/macro_host.h"

namespace corvil::automation {
namespace {

constexpr uint8_t kCircumflex = '^';
constexpr uint8_t kSep = 0x13;
constexpr int kFirstFunctionKey = 701;  // ENVOI; ^SA to ^SI are 701 to 709
constexpr int kLevelMax = 30;
constexpr int kChainPauseTenths = 3;
constexpr int kStringPauseTenths = 2;

uint8_t At(const std::string& text, size_t i) {
  return i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
}
bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string StringWaitStatus(std::string_view text) {
  return "Attente de : \"" + std::string(text) + "\"";
}

std::string SilenceWaitStatus(int seconds) {
  return "Attente de " + std::to_string(seconds) + " seconde" + (seconds > 1 ? "s" : "");
}

void WipeText(std::string& text) {
  volatile char* p = text.data();
  for (size_t i = 0; i < text.size(); ++i) p[i] = 0;
  text.clear();
}

void MacroEngine::Run(int level, int number) {
  RunText(level, number, host_.LoadMacro(level, number));
}

void MacroEngine::RunText(int level, int number, std::string text) {
  running_ = true;
  level_ = level;
  number_ = number;
  for (;;) {
    if (text.size() > kMacroRunLength) text.resize(kMacroRunLength);
    if (Execute(text) != Step::Chain) break;
    text = host_.LoadMacro(level_, number_);
  }
  running_ = false;
}

MacroEngine::Step MacroEngine::Execute(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && !host_.CancelRequested()) {
    const uint8_t c = At(text, i);
    if (c != kCircumflex) {
      host_.EncodeChar(c);
      ++i;
      continue;
    }
    ++i;
    const Step step = Code(text, i);
    if (step != Step::Next) return step;
  }
  return Step::Next;
}

MacroEngine::Step MacroEngine::Code(const std::string& text, size_t& i) {
  const uint8_t c = At(text, i);
  if (i < text.size() && c >= 0x3B && c <= 0x5F && c != '?') {
    ++i;
    if (c == kCircumflex) {
      host_.WriteByte(kCircumflex);
    } else if (c == 'S') {
      const uint8_t key = At(text, i);
      i = std::min(i + 1, text.size());
      if (key >= 'A' && key <= 'I') {
        host_.FunctionKey(kFirstFunctionKey + (key - 'A'));
      } else {
        host_.WriteByte(kSep);
        host_.WriteByte(key);
      }
    } else {
      host_.WriteByte(c & 0x1F);
    }
    return Step::Next;
  }
  switch (c) {
    case 'w': {
      ++i;
      if (At(text, i) == '"') {
        const std::string wanted = Quoted(text, i);
        if (!WaitForString(wanted)) return Step::Stop;
      }
      if (IsDigit(At(text, i))) {
        const int seconds = At(text, i++) - '0';
        if (seconds > 0 && !WaitForSilence(seconds)) return Step::Stop;
      }
      return Step::Next;
    }
    case '?': {
      ++i;
      std::optional<std::string> prompt;
      if (At(text, i) == '"') prompt = Quoted(text, i);
      if (prompt && prompt->empty()) prompt.reset();  // "^?\"\"" as inserted from the key list
      return Ask(false, prompt) ? Step::Next : Step::Stop;
    }
    case '*':
      ++i;
      return Ask(true, std::nullopt) ? Step::Next : Step::Stop;
    case 'x': {
      ++i;
      if (!IsDigit(At(text, i))) return Step::Next;
      const int d = At(text, i++) - '0';
      const int silence = d == 0 ? kChainTenSilence : d;
      number_ = d == 0 ? 9 : d - 1;
      // The line falls silent, then a short pause before the next macro.
      for (;;) {
        if (host_.CancelRequested()) return Step::Stop;
        const int b = host_.NextByte(silence);
        if (b < 0) break;
        if (b != 0) host_.DecodeByte(static_cast<uint8_t>(b));
      }
      if (host_.CancelRequested()) return Step::Stop;
      host_.Wait(kChainPauseTenths);
      return host_.CancelRequested() ? Step::Stop : Step::Chain;
    }
    case 'l': {
      ++i;
      if (!IsDigit(At(text, i))) return Step::Next;
      int n = At(text, i++) - '0';
      if (IsDigit(At(text, i))) n = n * 10 + (At(text, i++) - '0');
      if (n >= 1 && n <= kLevelMax) level_ = n;
      return Step::Next;
    }
    case 'i':
      ++i;
      host_.Minimise();
      return Step::Next;
    case 'r':
      ++i;
      host_.Restore();
      return Step::Next;
    default:
      // From "z" upwards both characters go; below, only the circumflex.
      if (c >= 'z') ++i;
      return Step::Next;
  }
}

std::string MacroEngine::Quoted(const std::string& text, size_t& i) {
  ++i;  // the opening quote
  std::string taken;
  while (i < text.size() && text[i] != '"' && taken.size() < kMacroQuoted) taken += text[i++];
  // The closing quote, or the character after a text cut at its limit.
  if (i < text.size()) ++i;
  return taken;
}

bool MacroEngine::WaitForString(const std::string& wanted) {
  if (wanted.empty()) return true;
  host_.ShowStatus(StringWaitStatus(wanted), true);
  std::string window;
  bool matched = false;
  for (;;) {
    const int b = host_.NextByte(kStringPauseTenths);
    if (host_.CancelRequested()) return false;
    if (b < 0) {
      if (matched) break;
      continue;
    }
    if (b == 0) continue;
    host_.DecodeByte(static_cast<uint8_t>(b));
    if (matched) continue;
    window += static_cast<char>(b);
    if (window.size() > wanted.size()) window.erase(0, 1);
    matched = window == wanted;
  }
  host_.ShowStatus(std::string(), false);
  return true;
}

// Until the line has been silent for `seconds`, measured on the clock so
// that "Annuler" is seen while bytes keep arriving.
bool MacroEngine::WaitForSilence(int seconds) {
  host_.ShowStatus(SilenceWaitStatus(seconds), true);
  const uint64_t silence = static_cast<uint64_t>(seconds) * 1000;
  uint64_t quiet_since = host_.NowMs();
  for (;;) {
    if (host_.CancelRequested()) return false;
    const uint64_t quiet = host_.NowMs() - quiet_since;
    if (quiet >= silence) break;
    const uint64_t left = (silence - quiet + 99) / 100;
    const int b = host_.NextByte(static_cast<int>(std::min<uint64_t>(left, kStringPauseTenths)));
    if (b < 0) continue;
    if (b != 0) host_.DecodeByte(static_cast<uint8_t>(b));
    quiet_since = host_.NowMs();
  }
  host_.ShowStatus(std::string(), false);
  return true;
}

bool MacroEngine::Ask(bool password, const std::optional<std::string>& prompt) {
  std::string answer;
  const bool ok = password ? host_.AskPassword(&answer) : host_.AskParameter(prompt, &answer);
  if (ok) {
    const size_t n = std::min(answer.size(), kMacroQuoted);
    for (size_t k = 0; k < n; ++k) host_.EncodeChar(static_cast<uint8_t>(answer[k]));
  }
  WipeText(answer);
  return ok;
}

}  // namespace corvil::automation
