// Message boxes: a text, a caption, an icon and a row of buttons, modal to
// their owner (the program's messages keep flowing while one is open).
// Texts are Windows-1252 bytes; "\n" breaks the line.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/platform/window_messages.h"

namespace corvil::platform {

namespace mb {
constexpr uint16_t Ok = 0x0000;
constexpr uint16_t OkCancel = 0x0001;
constexpr uint16_t AbortRetryIgnore = 0x0002;
constexpr uint16_t YesNoCancel = 0x0003;
constexpr uint16_t YesNo = 0x0004;
constexpr uint16_t RetryCancel = 0x0005;
constexpr uint16_t IconStop = 0x0010;
constexpr uint16_t IconQuestion = 0x0020;
constexpr uint16_t IconExclamation = 0x0030;
constexpr uint16_t IconInformation = 0x0040;
constexpr uint16_t DefaultButton2 = 0x0100;
constexpr uint16_t DefaultButton3 = 0x0200;
}  // namespace mb

// The buttons, as MessageBox returns them.
namespace answer {
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Abort = 3;
constexpr int Retry = 4;
constexpr int Ignore = 5;
constexpr int Yes = 6;
constexpr int No = 7;
}  // namespace answer

struct MessageBoxInfo {
  std::string text;     // UTF-8
  std::string caption;  // UTF-8
  uint16_t style = 0;
  std::vector<int> buttons;  // answer:: values, left to right
  int defaultButton = answer::Ok;
};

// The buttons of `style` and the one Enter gives.
MessageBoxInfo DescribeMessageBox(std::string_view text, std::string_view caption, uint16_t style);

// The button pressed. Escape gives Cancel when there is one, Ok in a box
// whose only button is Ok, and nothing otherwise.
int MessageBox(Hwnd owner, std::string_view text, std::string_view caption, uint16_t style);

// Asked before a box is shown: an answer given here is returned at once and
// no box appears (a program run unattended answers its boxes so). An empty
// function removes the hook.
using MessageBoxHook = std::function<std::optional<int>(const MessageBoxInfo& box)>;
void SetMessageBoxHook(MessageBoxHook hook);

}  // namespace corvil::platform
