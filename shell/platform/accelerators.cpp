#include "shell/platform/accelerators.h"

#include "shell/platform/menu.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/resource_library.h"
#include "shell/platform/window.h"

namespace corvil::platform {

Haccel LoadAccelerators(const ResourceLibrary& library, std::string_view name) {
  return library.LoadAccelerators(name);
}

uint16_t AcceleratorCommand(Haccel table, const Message& msg) {
  if (table == nullptr) return 0;
  const bool keyDown = msg.message == wm::KeyDown || msg.message == wm::SysKeyDown;
  const bool character = msg.message == wm::Char || msg.message == wm::SysChar;
  if (!keyDown && !character) return 0;
  uint8_t held = 0;
  if (msg.lParam & key::Shift) held |= res::accelflag::Shift;
  if (msg.lParam & key::Control) held |= res::accelflag::Control;
  if (msg.lParam & key::Alt) held |= res::accelflag::Alt;
  constexpr uint8_t kMods = res::accelflag::Shift | res::accelflag::Control | res::accelflag::Alt;
  for (uint16_t i = 0; i < table->entry_count; ++i) {
    const res::Accelerator& a = table->entries[i];
    if (a.flags & res::accelflag::Virtual) {
      if (keyDown && a.key == msg.wParam && (a.flags & kMods) == held) return a.command;
    } else if (character && a.key == msg.wParam) {
      const bool wantsAlt = a.flags & res::accelflag::Alt;
      if (wantsAlt == (msg.message == wm::SysChar)) return a.command;
    }
  }
  return 0;
}

bool TranslateAccelerator(Hwnd hwnd, Haccel table, const Message& msg) {
  const uint16_t command = AcceleratorCommand(table, msg);
  if (command == 0 || !IsWindow(hwnd)) return false;
  const Hmenu menu = GetMenu(hwnd);
  if (menu != 0 && GetMenuState(menu, command, mf::ByCommand) >= 0) {
    if (!IsIconic(hwnd)) SendMessage(hwnd, wm::InitMenu, menu, 0);
    const int state = GetMenuState(menu, command, mf::ByCommand);
    if (state >= 0 && (state & (mf::Grayed | mf::Disabled))) return true;
  }
  SendMessage(hwnd, wm::Command, command, MakeLong(0, 1));
  return true;
}

}  // namespace corvil::platform
