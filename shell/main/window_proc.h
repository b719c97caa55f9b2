// The main window's procedure and the received-data handler.
#pragma once

#include "shell/platform/window_messages.h"

namespace corvil::shell {

platform::LResult MainWindowProc(platform::Hwnd hwnd, uint16_t message, uint16_t wParam,
                                 uint32_t lParam);

// WM_USER: one received byte to the decoder, then the next message posted
// while bytes wait.
void ReceivedData(uint32_t replayStep = 0);
// Posts WM_USER when bytes wait and none is on its way: one message at a
// time carries the received data, whoever read the port.
void PostReceivedData();

}  // namespace corvil::shell
