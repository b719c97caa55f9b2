// Keys as the programs see them: virtual-key codes in the key messages,
// characters made of them by TranslateMessage, and key presses made by the
// program itself (the automation drives the windows with them).
#pragma once

#include <cstdint>
#include <string>

#include "resources/resource_table.h"
#include "shell/platform/window_messages.h"

namespace corvil::platform {

// Virtual-key codes beyond those of the accelerator tables (res::vk): the
// customary PC numbering. Letters and digits are their upper-case ASCII codes.
namespace vk {
using namespace res::vk;
constexpr uint16_t Clear = 0x0C;
constexpr uint16_t Shift = 0x10;
constexpr uint16_t Control = 0x11;
constexpr uint16_t Menu = 0x12;  // Alt
constexpr uint16_t CapsLock = 0x14;
constexpr uint16_t Space = 0x20;
constexpr uint16_t PrintScreen = 0x2C;
constexpr uint16_t Numpad0 = 0x60;  // Numpad0 + n
constexpr uint16_t Multiply = 0x6A;
constexpr uint16_t Add = 0x6B;
constexpr uint16_t Subtract = 0x6D;
constexpr uint16_t Decimal = 0x6E;
constexpr uint16_t Divide = 0x6F;
constexpr uint16_t NumLock = 0x90;
constexpr uint16_t ScrollLock = 0x91;
}  // namespace vk

// For a WM_KEYDOWN or WM_SYSKEYDOWN: posts the characters of that key
// press (WM_CHAR, or WM_SYSCHAR with Alt held) to the message's window.
// True when there were characters.
bool TranslateMessage(const Message& msg);

// A key pressed and released on `hwnd`'s behalf, as the keyboard would:
// the key-down (with `chars`, the Windows-1252 characters it types, for
// TranslateMessage) and the key-up are posted. `modifiers` is a combination
// of key::Shift, key::Control and key::Alt.
bool PostKeyPress(Hwnd hwnd, uint16_t virtualKey, uint32_t modifiers, const std::string& chars);

}  // namespace corvil::platform
