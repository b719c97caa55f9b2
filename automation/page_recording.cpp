#include "automation/page_recording.h"

#include <system_error>

#include "automation/page_host.h"
#include "common/charset.h"
#include "resources/ids.h"

namespace corvil::automation {
namespace {
constexpr size_t kTabStop = 8;
}

bool* TriggerForControl(RecordTriggers& t, int control) {
  namespace box = ctl::recordpages;
  switch (control) {
    case box::OnEnvoi:
      return &t.envoi;
    case box::OnSuite:
      return &t.suite;
    case box::OnEnvoiPage:
      return &t.pageFeed;
    case box::OnRetour:
      return &t.retour;
    case box::OnRepetition:
      return &t.repetition;
    case box::OnGuide:
      return &t.guide;
    case box::OnSommaire:
      return &t.sommaire;
    case box::OnDemand:
      return &t.onDemand;
    case box::OnTab:
      return &t.tabs;
    default:
      return nullptr;
  }
}

bool TriggerForKey(const RecordTriggers& t, int command) {
  switch (command) {
    case cmd::Envoi:
      return t.envoi;
    case cmd::Suite:
      return t.suite;
    case cmd::Retour:
      return t.retour;
    case cmd::Repetition:
      return t.repetition;
    case cmd::Guide:
      return t.guide;
    case cmd::Sommaire:
      return t.sommaire;
    default:
      return false;
  }
}

std::string BlanksToTabs(const std::string& line) {
  std::string out;
  size_t column = 0;
  size_t blanks = 0;  // pending blanks, ending at `column`
  for (char c : line) {
    if (c == ' ') {
      ++blanks;
      ++column;
      if (column % kTabStop == 0) {
        out += blanks >= 2 ? std::string(1, '\t') : std::string(blanks, ' ');
        blanks = 0;
      }
      continue;
    }
    out.append(blanks, ' ');
    blanks = 0;
    out += c;
    ++column;
  }
  out.append(blanks, ' ');
  return out;
}

std::string ScreenText(const PageHost& host, const RecordTriggers& t) {
  std::string text;
  const int rows = host.ScreenRows();
  for (int row = 0; row < rows; ++row) {
    const std::string line = charset::Cp1252ToUtf8(host.RowText(row));
    text += t.tabs ? BlanksToTabs(line) : line;
    text += "\r\n";
  }
  if (t.pageFeed) text += "\f\r\n";
  return text;
}

int PageRecording::Open(const std::filesystem::path& path, bool append) {
  Close();
  path_ = path;
  const int failure = append ? str::CannotUpdateFile : str::CannotCreateFile;
  std::error_code ec;
  if (std::filesystem::is_fifo(path, ec)) return failure;  // would wait for a reader
  out_.open(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  return out_.is_open() ? 0 : failure;
}

void PageRecording::Close() {
  if (out_.is_open()) out_.close();
  out_.clear();
}

void PageRecording::Suspend() { Close(); }

bool PageRecording::Resume() {
  if (path_.empty()) return false;
  return Open(path_, true) == 0;
}

void PageRecording::Append(const std::string& screen) {
  if (!out_.is_open()) return;
  out_ << screen;
  out_.flush();
  out_.clear();
}

}  // namespace corvil::automation
