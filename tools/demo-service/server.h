// The listening side: one thread per connection, each running a Session
// over its socket.
#pragma once

#include <chrono>
#include <string>

namespace corvil::demo {

struct ServerOptions {
  std::string bind = "127.0.0.1";
  int port = 36150;   // 0: any free port (the one chosen is printed)
  bool once = false;  // serve one visit, then exit
  int max_sessions = 32;
  std::chrono::milliseconds idle_limit{std::chrono::minutes(30)};
  // Visits come over WebSocket instead of raw TCP or telnet; the pages then
  // go out in binary frames, or in text frames with `websocket_text`.
  bool websocket = false;
  bool websocket_text = false;
  // A connection silent for this long after it opens is ended; with every
  // place taken, the visit silent the longest, if for at least this long,
  // gives its place to a new one.
  std::chrono::milliseconds quiet_limit{std::chrono::seconds(30)};
};

// Listens and serves; returns the process exit status. Prints
// "listening on ADDR:PORT" on standard output once it accepts connections.
int RunServer(const ServerOptions& options);

}  // namespace corvil::demo
