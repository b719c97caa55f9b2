#include "shell/automate/script.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace corvil::automate {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The words of one line; false with `why` on an unterminated text.
bool SplitLine(std::string_view line, std::vector<Word>& words, std::string& source,
               std::string& why) {
  size_t i = 0;
  size_t end = 0;
  while (i < line.size()) {
    if (IsBlank(line[i])) {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    Word w;
    if (line[i] == '"') {
      w.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          w.text += line[i++];
        } else {
          w.text += c;
        }
      }
      if (!closed) {
        why = "unterminated text";
        return false;
      }
    } else {
      while (i < line.size() && !IsBlank(line[i])) w.text += line[i++];
    }
    end = i;
    words.push_back(std::move(w));
  }
  source = std::string(line.substr(0, end));
  while (!source.empty() && IsBlank(source.front())) source.erase(source.begin());
  return true;
}

std::optional<Script> Parse(std::string_view text, std::string_view worker, std::string* error) {
  Script script;
  int number = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    const std::string_view line = text.substr(pos, nl - pos);
    pos = nl + 1;
    ++number;
    Step step;
    step.line = number;
    std::string why;
    if (!SplitLine(line, step.words, step.source, why)) {
      if (error) *error = "line " + std::to_string(number) + ": " + why;
      return std::nullopt;
    }
    if (step.words.empty()) continue;
    const bool for_worker = !step.words[0].quoted && step.words[0].text == "worker";
    if (worker.empty()) {
      if (for_worker) continue;
    } else {
      if (!for_worker || step.words.size() < 3 || step.words[1].text != worker) continue;
      step.words.erase(step.words.begin(), step.words.begin() + 2);
    }
    step.verb = step.words.front().text;
    step.words.erase(step.words.begin());
    script.steps.push_back(std::move(step));
  }
  return script;
}

}  // namespace

std::optional<Script> ParseScript(std::string_view text, std::string* error) {
  return Parse(text, {}, error);
}

std::optional<Script> ParseWorkerScript(std::string_view text, std::string_view worker,
                                        std::string* error) {
  if (worker.empty()) return Script{};
  return Parse(text, worker, error);
}

std::optional<double> ParseSeconds(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::string s(text);
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(v) || v < 0) return std::nullopt;
  return v;
}

std::optional<int> ParseInt(std::string_view text) {
  int v = 0;
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return v;
}

}  // namespace corvil::automate
