// The port primitives every part uses to receive and send: the receive ring
// in the transfer block, filled from the port by ReadPort, and the message
// step that keeps the program alive while anything waits.
#pragma once

#include <cstddef>
#include <cstdint>

namespace corvil::shell {

// Unread bytes in the receive ring.
size_t BytesAvailable();
// Handles one message, waiting for it. 1 when it was not a timer tick (or
// the quit message arrived), 0 after a tick or a port notification.
int MessageStep();
// Handles one message if one is queued, without waiting.
void HandlePendingMessage();
// Moves what the port holds into the ring; BytesAvailable() after it.
size_t ReadPort();
// One byte to the line; during a transfer ESC cancels it and any other
// byte beeps instead.
void WriteByte(uint8_t byte);
// Bytes to the line as they are (nothing during a capture replay).
void WriteBytes(const uint8_t* bytes, size_t n);
// `tenths` tenths of a second of message handling and port reading; ends
// early when the program quits.
void Wait(int tenths);
// The next received byte, waiting at most `tenths` (0: no limit); -1 on
// time-out or quit.
int NextByte(int tenths);
// The next received byte if one is already there (a byte given back, then
// the ring), without waiting or reading the port; -1 when none is.
int TakeWaitingByte();

// Watches the port's descriptor, so that data is read as soon as it comes.
void ArmPortNotify();
void DisarmPortNotify();

}  // namespace corvil::shell
