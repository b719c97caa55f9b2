// A line that is a WebSocket connection (ws://HOST[:PORT]/PATH, or wss://
// over TLS with the system's certificates), as today's Videotex services
// offer them to browser emulators. What the server sends is the received
// stream whatever the frame type; written bytes leave as binary frames, or
// as text frames when the target ends with ";text" (each byte a character
// of the same code, as browser emulators send them).
//
// The connection runs on a thread of its own with Qt WebSockets; the line
// itself is one end of a socket pair, so that it is read, written, watched
// and lost exactly as a TCP line is.
#pragma once

#include <string>

#include "shell/platform/serial_port.h"

namespace corvil::platform {

// True for a target of this kind ("ws://..." or "wss://...", any case).
bool IsWebSocketTarget(const std::string& target);

// Opens the connection and waits for the server's handshake (a few seconds
// at most). A certificate that does not verify refuses the line: the error
// is CertificateRefused and `refusal` says why.
PortOpen OpenWebSocketPort(const std::string& target);

// Makes OpenPortTarget open ws:// and wss:// targets; a program that never
// calls it offers no WebSocket lines (and needs no Qt Network).
void OfferWebSocketLines();

}  // namespace corvil::platform
