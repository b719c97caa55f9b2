#include "workers/xyzmodem/program/worker_script.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

namespace corvil::xyzmodem {
namespace {

// Words of a line: blanks separate them; a double-quoted text is one word
// (without its quotes; \" and \\ inside it); "#" outside quotes ends the line.
std::optional<std::vector<std::string>> Words(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      std::string w;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '\\' && i + 1 < line.size()) {
          w += line[i + 1];
          i += 2;
        } else if (line[i] == '"') {
          ++i;
          closed = true;
          break;
        } else {
          w += line[i++];
        }
      }
      if (!closed) return std::nullopt;
      words.push_back(std::move(w));
    } else {
      const std::size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
      words.emplace_back(line.substr(start, i - start));
    }
  }
  return words;
}

std::optional<int> Number(const std::string& w) {
  if (w.empty() || w.size() > 6) return std::nullopt;
  int v = 0;
  for (const char c : w) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

std::optional<DialogSteps> ParseLine(const std::vector<std::string>& w, std::string_view program) {
  if (w.size() < 4 || w[0] != "worker" || w[1] != program || w[2] != "dialog") return std::nullopt;
  const std::optional<int> id = Number(w[3]);
  if (!id) return std::nullopt;
  DialogSteps steps{*id, {}};
  for (std::size_t i = 4; i < w.size();) {
    const std::string& verb = w[i];
    const std::optional<int> control = i + 1 < w.size() ? Number(w[i + 1]) : std::nullopt;
    if (!control) return std::nullopt;
    if (verb == "press") {
      steps.actions.push_back({DialogAction::Kind::Press, *control, ""});
      i += 2;
      continue;
    }
    if (i + 2 >= w.size()) return std::nullopt;
    if (verb == "set") {
      steps.actions.push_back({DialogAction::Kind::Set, *control, w[i + 2]});
    } else if (verb == "select") {
      steps.actions.push_back({DialogAction::Kind::Select, *control, w[i + 2]});
    } else if (verb == "check" && (w[i + 2] == "0" || w[i + 2] == "1")) {
      steps.actions.push_back({DialogAction::Kind::Check, *control, w[i + 2]});
    } else {
      return std::nullopt;
    }
    i += 3;
  }
  return steps;
}

}  // namespace

std::vector<DialogSteps> ParseWorkerDialogSteps(std::string_view script, std::string_view program) {
  std::vector<DialogSteps> all;
  std::size_t start = 0;
  while (start <= script.size()) {
    std::size_t end = script.find('\n', start);
    if (end == std::string_view::npos) end = script.size();
    if (const auto w = Words(script.substr(start, end - start)))
      if (auto steps = ParseLine(*w, program)) all.push_back(std::move(*steps));
    start = end + 1;
  }
  return all;
}

std::vector<DialogSteps> LoadWorkerDialogSteps(std::string_view program) {
  const char* path = std::getenv("CORVIL_AUTOMATE");
  if (path == nullptr || *path == '\0') return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::stringstream s;
  s << in.rdbuf();
  return ParseWorkerDialogSteps(s.str(), program);
}

}  // namespace corvil::xyzmodem
