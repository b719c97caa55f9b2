// The ITE browser of corvil: a server's directory listing, received by DAX,
// shown as a window of icons in place of the terminal window. What the user
// does there is typed to the server as a Minitel user would; the server
// answers with a new listing, a text read straight from the line (after STX
// or ACK), or a DAX download. The téléliste queues downloads.
#pragma once

#include <cstdint>

#include "shell/platform/window_messages.h"

namespace corvil::shell {

// A DAX download in ITE mode ended with a listing file: load it and show it.
void OpenIteListing();
// The screen is cleared: the browser closes and the terminal window returns.
void CloseIte();
bool IteOpen();

// STX (a description) or ACK (an archive's contents) in the Videotex stream.
void IteControlByte(uint8_t control);
// While a text is read from the line, or the line must go quiet before the
// téléliste's next request, received bytes are the browser's.
bool IteTakesReceivedBytes();
void IteReceivedByte(uint8_t byte);
// The 100 ms tick: the time-outs of both.
void IteTick();

// A transfer's progress, and its end (any transfer: the téléliste follows
// its downloads).
void IteProgress(long done, long size);
void IteTransferEnded();

// The browser's windows take their keys first.
bool IteDialogMessage(const platform::Message& msg);

}  // namespace corvil::shell
