#include "shell/main/page_text_commands.h"

#include <cstdio>
#include <string>
#include <vector>

#include "automation/text_pacing.h"
#include "shell/automate/runner.h"
#include "shell/main/program.h"
#include "shell/main/terminal_host.h"
#include "shell/main/text_send_wiring.h"
#include "shell/main/transfer_wiring.h"
#include "shell/platform/beep.h"
#include "shell/platform/caret.h"
#include "shell/platform/clipboard.h"
#include "shell/platform/main_window.h"
#include "shell/platform/printer.h"
#include "shell/platform/temp_file.h"
#include "shell/platform/window.h"
#include "shell/settings/printer_entry.h"

namespace corvil::shell {
namespace {

constexpr size_t kMaxDocumentName = 179;

// The clipboard and the printer get the page in the PC code page in the
// BBS mode, where the page holds it; in Windows-1252 elsewhere.
platform::TextFormat PageFormat() {
  return CurrentMode() == mode::Bbs ? platform::TextFormat::Oem : platform::TextFormat::Ansi;
}

std::vector<std::string> PageLines() {
  std::vector<std::string> lines;
  const int rows = P().terminal ? P().terminal->page.rows() : 0;
  for (int row = 0; row < rows; ++row) lines.push_back(PageRowText(row));
  return lines;
}

}  // namespace

void PrintPage() {
  Program& p = P();
  const std::optional<settings::PrinterEntry> entry =
      settings::ReadPrinterEntry(settings::kSystemSettingsFile);
  if (!entry) {
    automate::LogEvent("print: no printer in WIN.INI");
    return;
  }
  const bool caretHidden = p.caret_exists && p.caret_shown;
  if (caretHidden) platform::HideCaret(p.window);
  platform::SetWaitCursor(true);
  std::string name = platform::GetWindowText(p.window);
  if (name.size() > kMaxDocumentName) name.resize(kMaxDocumentName);
  const bool printed = platform::PrintTextPage({entry->name, entry->driver, entry->port}, name,
                                               PageLines(), PageFormat());
  platform::SetWaitCursor(false);
  if (caretHidden) platform::ShowCaret(p.window);
  automate::LogEvent(printed ? "print: page printed on " + entry->name
                             : "print: the printer " + entry->name + " refused the page");
}

void CopyPage() {
  std::string text;
  for (const std::string& line : PageLines()) text += line + "\r\n";
  if (!platform::SetClipboardText(text, PageFormat())) automate::LogEvent("copy: no clipboard");
}

void PasteText() {
  Program& p = P();
  // The menu greys the command meanwhile; its key or a script may still ask.
  if (p.macro_running || shell::TransferRunning() || p.replaying || p.text_sending || !p.terminal) {
    platform::MessageBeep();
    return;
  }
  const platform::TextFormat format = PageFormat();
  std::optional<std::string> text = platform::GetClipboardText(format);
  if (!text) return;
  if (const size_t nul = text->find('\0'); nul != std::string::npos) text->resize(nul);
  const bool oem = format == platform::TextFormat::Oem;
  if (automation::TypedAtOnce(*text, p.terminal->page.cursor().column,
                              p.terminal->page.columns())) {
    for (char c : *text) TypeText(static_cast<uint8_t>(c), oem);
    return;
  }
  // A longer text goes as a file through the text sender, at its pace.
  std::string path;
  std::FILE* file = platform::CreateTempFile("~cvil", path);
  if (file == nullptr) {
    automate::LogEvent("paste: no temporary file");
    return;
  }
  const bool written =
      std::fwrite(text->data(), 1, text->size(), file) == text->size() && std::fflush(file) == 0;
  text.reset();  // a huge clipboard is not kept twice
  if (!written) {
    std::fclose(file);
    std::remove(path.c_str());
    automate::LogEvent("paste: the temporary file cannot be written");
    return;
  }
  std::rewind(file);
  SendTextFile(file, oem);
  std::remove(path.c_str());
}

}  // namespace corvil::shell
