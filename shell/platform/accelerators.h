// Accelerator tables of the resource library, and the translation of key
// messages into commands through them.
#pragma once

#include <string_view>

#include "resources/resource_table.h"
#include "shell/platform/window_messages.h"

namespace corvil::platform {

class ResourceLibrary;

using Haccel = const res::AcceleratorTable*;

// Null when the library has no such table.
Haccel LoadAccelerators(const ResourceLibrary& library, std::string_view name);

// When `msg` is a key of `table` (a virtual key in WM_KEYDOWN or
// WM_SYSKEYDOWN with exactly the modifiers of the entry, or a character in
// WM_CHAR, or in WM_SYSCHAR for an entry with Alt), `hwnd` is sent
// WM_COMMAND with the entry's command and lParam 1 << 16, and the result is
// true: the message is done. When the command is an item of `hwnd`'s menu,
// the window is first sent WM_INITMENU (unless it is minimised), and a
// greyed or disabled item is not delivered (the key is still taken).
bool TranslateAccelerator(Hwnd hwnd, Haccel table, const Message& msg);

// The command `msg` would give, or 0: the matching rule alone.
uint16_t AcceleratorCommand(Haccel table, const Message& msg);

}  // namespace corvil::platform
