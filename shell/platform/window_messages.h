// The shape of a message as the programs exchange it, and the standard
// message numbers they use. Sizes are those of the 16-bit platform the
// programs were written for: a 16-bit handle, message and wParam, a 32-bit
// lParam and result.
#pragma once

#include <cstdint>
#include <functional>

namespace corvil::platform {

// A window handle names a message endpoint: the high byte is the program,
// the low byte the endpoint within it. 0 is "no window".
using Hwnd = uint16_t;
using LResult = int32_t;

struct Message {
  Hwnd hwnd = 0;
  uint16_t message = 0;
  uint16_t wParam = 0;
  uint32_t lParam = 0;
  uint32_t time = 0;  // the millisecond clock when the message was queued
};

using WindowProc =
    std::function<LResult(Hwnd hwnd, uint16_t message, uint16_t wParam, uint32_t lParam)>;

namespace wm {
constexpr uint16_t Null = 0x0000;
constexpr uint16_t Create = 0x0001;
constexpr uint16_t Destroy = 0x0002;
constexpr uint16_t Move = 0x0003;  // lParam: client origin on the screen (x low, y high)
constexpr uint16_t Size = 0x0005;  // wParam: size::; lParam: client width low, height high
constexpr uint16_t SetFocus = 0x0007;
constexpr uint16_t KillFocus = 0x0008;
constexpr uint16_t Paint = 0x000F;
constexpr uint16_t Close = 0x0010;
constexpr uint16_t Quit = 0x0012;
constexpr uint16_t EraseBackground = 0x0014;
constexpr uint16_t KeyDown = 0x0100;  // wParam: virtual key; lParam: see key::
constexpr uint16_t KeyUp = 0x0101;
constexpr uint16_t Char = 0x0102;        // wParam: a Windows-1252 character
constexpr uint16_t SysKeyDown = 0x0104;  // the same with Alt held
constexpr uint16_t SysKeyUp = 0x0105;
constexpr uint16_t SysChar = 0x0106;
// Sent by an owner-drawn list: wParam a key from '0' to 'Z', lParam the
// list's identifier; -2 when the dialog took it.
constexpr uint16_t VKeyToItem = 0x002E;
constexpr uint16_t InitDialog = 0x0110;  // lParam: the value given to DialogBox or CreateDialog
// wParam: the command. lParam: 0 from a menu; 1 << 16 from an accelerator;
// from a dialog control, the dialog's handle low and the notification high.
constexpr uint16_t Command = 0x0111;
constexpr uint16_t Timer = 0x0113;
// Scroll bars: wParam the sb:: code; lParam the position low (for
// sb::ThumbPosition and sb::ThumbTrack) and the scroll bar's identifier high.
constexpr uint16_t HScroll = 0x0114;
constexpr uint16_t VScroll = 0x0115;
constexpr uint16_t InitMenu = 0x0116;       // wParam: the menu bar's handle
constexpr uint16_t InitMenuPopup = 0x0117;  // wParam: the pop-up's handle
// Mouse: wParam the mk:: flags; lParam the client point (x low, y high, signed).
constexpr uint16_t MouseMove = 0x0200;
constexpr uint16_t LButtonDown = 0x0201;
constexpr uint16_t LButtonUp = 0x0202;
constexpr uint16_t LButtonDblClk = 0x0203;
constexpr uint16_t RButtonDown = 0x0204;
constexpr uint16_t RButtonUp = 0x0205;
constexpr uint16_t NcMouseMove = 0x00A0;  // the pointer left the client area for the frame
constexpr uint16_t User = 0x0400;
// Registered messages are numbered from here to 0xFFFF.
constexpr uint16_t FirstRegistered = 0xC000;
}  // namespace wm

// wParam of wm::Size.
namespace size {
constexpr uint16_t Restored = 0;
constexpr uint16_t Minimized = 1;
constexpr uint16_t Maximized = 2;
}  // namespace size

// lParam of the key messages: the repeat count in bits 0-15, a number of
// the key press in bits 16-23 (TranslateMessage finds its characters by it),
// Shift and Control held in bits 24 and 25, Alt held in bit 29, and bit 31
// set for a release.
namespace key {
constexpr uint32_t Shift = 1u << 24;
constexpr uint32_t Control = 1u << 25;
constexpr uint32_t Alt = 1u << 29;
constexpr uint32_t Released = 1u << 31;
}  // namespace key

// wParam of the mouse messages.
namespace mk {
constexpr uint16_t LButton = 0x0001;
constexpr uint16_t RButton = 0x0002;
constexpr uint16_t Shift = 0x0004;
constexpr uint16_t Control = 0x0008;
}  // namespace mk

// Notifications of dialog controls (high word of wm::Command's lParam).
namespace notify {
constexpr uint16_t Clicked = 0;      // push button, check box, radio button
constexpr uint16_t SelChange = 1;    // list box or combo box, chosen by the user
constexpr uint16_t DoubleClick = 2;  // list box
constexpr uint16_t EditChange = 5;   // the edit field of a combo box
constexpr uint16_t Change = 0x0300;  // edit control
}  // namespace notify

// wParam of wm::HScroll and wm::VScroll.
namespace sb {
constexpr uint16_t LineUp = 0;
constexpr uint16_t LineDown = 1;
constexpr uint16_t PageUp = 2;
constexpr uint16_t PageDown = 3;
constexpr uint16_t ThumbPosition = 4;
constexpr uint16_t ThumbTrack = 5;
constexpr uint16_t Top = 6;
constexpr uint16_t Bottom = 7;
constexpr uint16_t EndScroll = 8;
}  // namespace sb

constexpr uint32_t MakeLong(uint16_t low, uint16_t high) {
  return static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16);
}
constexpr uint16_t LowWord(uint32_t v) { return static_cast<uint16_t>(v & 0xFFFF); }
constexpr uint16_t HighWord(uint32_t v) { return static_cast<uint16_t>(v >> 16); }

}  // namespace corvil::platform
