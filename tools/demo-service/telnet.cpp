#include "tools/demo-service/telnet.h"

namespace corvil::demo {
namespace {

constexpr uint8_t SE = 240, SB = 250, WILL = 251, WONT = 252, DO = 253, DONT = 254, IAC = 255;
constexpr uint8_t BINARY = 0, ECHO = 1, SGA = 3;
constexpr int kMaxSubnegotiation = 512;

void Send(std::string& reply, uint8_t command, uint8_t option) {
  reply += static_cast<char>(IAC);
  reply += static_cast<char>(command);
  reply += static_cast<char>(option);
}

}  // namespace

void Telnet::Negotiate(uint8_t command, uint8_t option, std::string& reply) {
  // Answers only change of state, so that two agreeing sides never loop.
  switch (command) {
    case DO:
      if (option == BINARY || option == SGA || option == ECHO) {
        if (!ours_[option]) ours_[option] = true, Send(reply, WILL, option);
      } else if (!refused_[option]) {
        refused_[option] = true;
        Send(reply, WONT, option);
      }
      break;
    case DONT:
      if (ours_[option]) ours_[option] = false, Send(reply, WONT, option);
      break;
    case WILL:
      if (option == BINARY || option == SGA) {
        if (!theirs_[option]) theirs_[option] = true, Send(reply, DO, option);
      } else if (!refused_[option]) {
        refused_[option] = true;
        Send(reply, DONT, option);
      }
      break;
    case WONT:
      if (theirs_[option]) theirs_[option] = false, Send(reply, DONT, option);
      break;
  }
}

std::string Telnet::Receive(std::string_view bytes, std::string& reply) {
  std::string data;
  for (char ch : bytes) {
    const auto b = static_cast<uint8_t>(ch);
    switch (state_) {
      case State::Data:
        if (b == IAC)
          state_ = State::Iac;
        else
          data += ch;
        break;
      case State::Iac:
        state_ = State::Data;
        if (b == IAC) {
          data += ch;
        } else if (b >= WILL) {
          active_ = true;
          command_ = b;
          state_ = State::Option;
        } else if (b == SB) {
          active_ = true;
          state_ = State::Sub;
          sub_length_ = 0;
        } else if (b >= SE) {
          active_ = true;  // NOP, data mark, break, go-ahead...: nothing to do
        } else if (!active_) {
          // Not telnet after all: a raw byte 0xFF (a parity bit on 0x7F).
          data += static_cast<char>(IAC);
          data += ch;
        }
        break;
      case State::Option:
        Negotiate(command_, b, reply);
        state_ = State::Data;
        break;
      case State::Sub:
        // An unterminated subnegotiation must not swallow the session.
        if (b == IAC)
          state_ = State::SubIac;
        else if (++sub_length_ > kMaxSubnegotiation)
          state_ = State::Data;
        break;
      case State::SubIac:
        state_ = b == SE ? State::Data : State::Sub;
        break;
    }
  }
  return data;
}

std::string Telnet::Escape(std::string_view data) const {
  if (!active_) return std::string(data);
  std::string out;
  out.reserve(data.size());
  for (char ch : data) {
    out += ch;
    if (static_cast<uint8_t>(ch) == IAC) out += ch;
  }
  return out;
}

}  // namespace corvil::demo
