#include "automation/page_windows.h"

#include "resources/ids.h"
#include "shell/platform/help.h"
#include "shell/platform/main_window.h"
#include "shell/platform/menu.h"
#include "shell/platform/message_box.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/resource_library.h"
#include "shell/platform/window.h"

namespace corvil::automation {

std::string WindowContext::Text(int id) const {
  return library ? std::string(library->String(id)) : std::string();
}

void WindowContext::Help(int context) const {
  if (context == 0)
    platform::WinHelp(main, helpFile, platform::help::Index, 0);
  else
    platform::WinHelp(main, helpFile, platform::help::Context, static_cast<uint32_t>(context));
}

void WindowPageHost::ShowError(int id, ErrorBox box) {
  const uint16_t style = platform::mb::Ok | platform::mb::IconStop;
  if (box == ErrorBox::Captioned) {
    platform::MessageBox(context_.main, context_.Text(id), context_.Text(str::Program), style);
    return;
  }
  // The box belongs to whatever window has the focus (a chooser just closed
  // gives it back to the main window).
  platform::Hwnd owner = platform::GetFocus();
  if (owner == 0 || !platform::IsWindow(owner)) owner = context_.main;
  platform::MessageBox(owner, context_.Text(id), "", style);
}

void WindowPageHost::SetBusyCursor(bool on) { platform::SetWaitCursor(on); }

void WindowPageHost::EnableRecordNow(bool on) {
  const platform::Hmenu menu = platform::GetMenu(context_.main);
  if (menu == 0) return;
  platform::EnableMenuItem(menu, cmd::RecordNow, on ? platform::mf::Enabled : platform::mf::Grayed);
  platform::DrawMenuBar(context_.main);
}

}  // namespace corvil::automation
