// Menus: a menu bar or a pop-up, as handles, built from the resource
// library's menu data. Choosing an item posts WM_COMMAND with its
// identifier (lParam 0) to the window the menu bar is set on. Before a
// pop-up opens, the window is sent WM_INITMENU (for a pop-up of the bar)
// and WM_INITMENUPOPUP, so that it can set the items' states; a greyed or
// disabled item cannot be chosen. Texts are Windows-1252 bytes with "&"
// marking the mnemonic and a TAB before the shortcut text; a bar item whose
// text begins with 0x08 sits at the right end of the bar.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "resources/resource_table.h"
#include "shell/platform/window_messages.h"

namespace corvil::platform {

class ResourceLibrary;

using Hmenu = uint16_t;  // 0 is no menu

namespace mf {
constexpr uint16_t ByCommand = 0x0000;   // `item` is an identifier, searched in every pop-up
constexpr uint16_t ByPosition = 0x0400;  // `item` is a position in this menu
constexpr uint16_t Enabled = 0x0000;
constexpr uint16_t Grayed = 0x0001;
constexpr uint16_t Disabled = 0x0002;
constexpr uint16_t Unchecked = 0x0000;
constexpr uint16_t Checked = 0x0008;
constexpr uint16_t Popup = 0x0010;
constexpr uint16_t Separator = 0x0800;
constexpr uint16_t End = 0xFFFF;  // InsertMenu by position: at the end
}  // namespace mf

// A menu bar with its pop-ups; 0 when the library has no such menu.
Hmenu LoadMenu(const ResourceLibrary& library, std::string_view name);
Hmenu LoadMenuIndirect(const res::Menu& menu);
Hmenu CreatePopupMenu();
// Also destroys its pop-ups.
bool DestroyMenu(Hmenu menu);

// The menu bar of a main window; the one it had is kept, not destroyed.
bool SetMenu(Hwnd hwnd, Hmenu menu);
Hmenu GetMenu(Hwnd hwnd);
bool DrawMenuBar(Hwnd hwnd);

Hmenu GetSubMenu(Hmenu menu, int position);
int GetMenuItemCount(Hmenu menu);  // -1 for no menu
// -1 for a pop-up or no item, 0 for a separator.
int GetMenuItemID(Hmenu menu, int position);
// The item's mf:: flags (Grayed, Disabled, Checked, Popup, Separator); -1
// when there is no such item.
int GetMenuState(Hmenu menu, uint16_t item, uint16_t flags);
std::string GetMenuString(Hmenu menu, uint16_t item, uint16_t flags);

// Both return the item's previous state (Grayed | Disabled, or Checked), -1
// when there is no such item.
int EnableMenuItem(Hmenu menu, uint16_t item, uint16_t flags);
int CheckMenuItem(Hmenu menu, uint16_t item, uint16_t flags);

// The item gets `flags` (state), identifier `newId` and `text`.
bool ModifyMenu(Hmenu menu, uint16_t item, uint16_t flags, uint16_t newId, std::string_view text);
// With mf::Popup, `idOrPopup` is the pop-up's handle; with mf::Separator no
// text is needed. A pop-up is in one menu at a time.
bool InsertMenu(Hmenu menu, uint16_t item, uint16_t flags, uint16_t idOrPopup,
                std::string_view text);
bool AppendMenu(Hmenu menu, uint16_t flags, uint16_t idOrPopup, std::string_view text);
// Takes the item out; a pop-up is kept for later use.
bool RemoveMenu(Hmenu menu, uint16_t item, uint16_t flags);
// Takes the item out and destroys a pop-up.
bool DeleteMenu(Hmenu menu, uint16_t item, uint16_t flags);

// Every item of `menu`, depth first, for listing.
struct MenuEntry {
  int depth = 0;
  uint16_t id = 0;     // 0 for a pop-up or a separator
  uint16_t state = 0;  // mf:: flags
  std::string text;    // Windows-1252
};
std::vector<MenuEntry> ListMenu(Hmenu menu);

}  // namespace corvil::platform
