#include "shell/main/automation_target.h"

#include "common/charset.h"
#include "shell/main/port_primitives.h"
#include "shell/main/program.h"
#include "shell/main/terminal_host.h"
#include "shell/main/transfer_wiring.h"
#include "shell/platform/beep.h"
#include "shell/platform/help.h"
#include "shell/platform/main_window.h"
#include "shell/platform/message_box.h"
#include "shell/platform/message_queue.h"

namespace corvil::shell {

platform::Hwnd AutomationTarget::MainWindow() { return P().window; }
const terminal::Page& AutomationTarget::Page() { return P().terminal->page; }

bool AutomationTarget::Busy() {
  const Program& p = P();
  return TransferRunning() || p.jpeg_running || p.macro_running || p.text_sending || p.replaying ||
         p.dialing || BytesAvailable() > 0;
}

uint64_t AutomationTarget::LastDecodeMs() { return P().last_decode_ms; }

// Posted as a typed key's character is, so that a character typed after a
// key pressed goes out after it. A character the page's code page lacks is
// not typed.
void AutomationTarget::Type(char32_t character) {
  const uint8_t c = charset::ToCp1252(character, 0);
  if (c == 0 && character != 0) return;
  if (P().window != 0) platform::PostMessage(P().window, platform::wm::Char, c, 1);
}

platform::Point AutomationTarget::CellCentre(int row, int col) {
  const glyphs::CellSize cell = P().renderer->cell();
  return {col * cell.width + cell.width / 2, row * cell.height + cell.height / 2};
}

void AutomationTarget::Flush() {
  ShowDrawn();
  if (P().window != 0) platform::UpdateWindow(P().window);
}

void AutomationTarget::Quit(int status) {
  Program& p = P();
  if (status != 0) p.exit_status = status;
  if (p.window != 0) {
    platform::PostMessage(p.window, platform::wm::Close, 0, 0);
  } else {
    platform::PostQuitMessage(0);
  }
}

bool AutomationTarget::HidesText(int templateId, int control) {
  const res::Dialog* d = P().library ? P().library->FindDialog(templateId) : nullptr;
  if (d == nullptr) return false;
  for (uint16_t i = 0; i < d->control_count; ++i)
    if (d->controls[i].id == control && d->controls[i].kind == res::Kind::Edit)
      return (d->controls[i].style & res::style::Password) != 0;
  return false;
}

Automation::Automation(automate::Script script) : runner(std::move(script), target) {
  platform::SetMessageBoxHook([](const platform::MessageBoxInfo& box) -> std::optional<int> {
    automate::LogEvent("message-box: " + box.text);
    return std::nullopt;
  });
  platform::SetBeepHook([] { automate::LogEvent("beep"); });
  platform::SetHelpHook([](const std::string&, uint16_t, uint32_t, const std::string& url) {
    if (!url.empty()) automate::LogEvent("help: " + url);
  });
}

Automation::~Automation() {
  automate::LogEvent("bytes decoded: " + std::to_string(P().bytes_decoded));
  platform::SetMessageBoxHook({});
  platform::SetBeepHook({});
  platform::SetHelpHook({});
}

}  // namespace corvil::shell
