// Qt key events turned into key messages. Internal to the window services.
#pragma once

#include <cstdint>
#include <string>

#include "shell/platform/window_messages.h"

class QKeyEvent;

namespace corvil::platform::detail {

uint16_t VirtualKeyOf(const QKeyEvent& ev);
// The Windows-1252 characters the key press types (none for keys that type
// nothing, such as the arrows or the function keys).
std::string CharsOf(const QKeyEvent& ev);
uint32_t ModifierBitsOf(const QKeyEvent& ev);

// Posts the key message of `ev` to `hwnd`. False when nothing was posted.
bool PostKeyEvent(Hwnd hwnd, const QKeyEvent& ev, bool pressed);

// Keeps the characters of a key-down until TranslateMessage asks for them;
// returns the number that goes in bits 16-23 of lParam.
uint8_t StashChars(const std::string& chars);

}  // namespace corvil::platform::detail
