// Messages between the platform tests and their peer program.
#pragma once

#include "shell/platform/window_messages.h"

namespace corvil::platform::peer {
constexpr uint16_t kHello =
    wm::User + 1;  // peer -> test, posted: wParam its window, lParam 1 with a block
constexpr uint16_t kAdd = wm::User + 2;    // sent: wParam + lParam
constexpr uint16_t kEarly = wm::User + 3;  // sent: replies wParam + 1 early, then waits for kGo
constexpr uint16_t kGo = wm::User + 4;
constexpr uint16_t kAsk = wm::User + 5;       // peer -> test, sent from inside kCallBack
constexpr uint16_t kCallBack = wm::User + 6;  // sent: SendMessage(test, kAsk, wParam) + 1
constexpr uint16_t kDone = wm::User + 7;      // peer -> test, posted
constexpr uint16_t kPeek = wm::User + 8;      // sent: block[wParam], and block[wParam + 1] = 0xA5
constexpr uint16_t kDie = wm::User + 9;       // sent: the peer dies without answering
}  // namespace corvil::platform::peer
