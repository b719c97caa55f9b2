// The telnet layer of a connection. A terminal on a raw line never sends
// IAC; when the peer does, it is a telnet client: its negotiation is answered
// (binary, suppress go-ahead and our echo accepted, the rest refused), its
// commands are stripped, and from then on the 0xFF bytes we send are doubled.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvil::demo {

class Telnet {
 public:
  // Takes bytes from the peer; returns the data among them and appends the
  // negotiation answers to `reply`.
  std::string Receive(std::string_view bytes, std::string& reply);
  // Data to send, escaped once the peer has shown it speaks telnet.
  std::string Escape(std::string_view data) const;
  bool active() const { return active_; }

 private:
  enum class State { Data, Iac, Option, Sub, SubIac };
  void Negotiate(uint8_t command, uint8_t option, std::string& reply);

  State state_ = State::Data;
  uint8_t command_ = 0;
  int sub_length_ = 0;
  bool active_ = false;
  std::array<bool, 256> ours_{};     // options we do
  std::array<bool, 256> theirs_{};   // options the peer does
  std::array<bool, 256> refused_{};  // answered with a refusal once already
};

}  // namespace corvil::demo
