// The telnet layer of a connection: binary mode and suppress-go-ahead are
// accepted in both directions, every other option is refused, commands and
// subnegotiations are removed from the data, 0xFF is doubled on output.
// Pure: bytes in, bytes out.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace corvil::platform {

class TelnetCodec {
 public:
  // The offers sent when the connection opens.
  std::vector<uint8_t> Greeting();
  // Appends the data bytes of `in` to `data` and the answers to the peer's
  // requests to `reply`. While `congested` (the peer is not reading what it
  // is sent), a request for an option the peer already asked about is
  // ignored: a peer that repeats requests without reading gets nothing more
  // to pile up.
  void Decode(const uint8_t* in, size_t n, std::vector<uint8_t>& data, std::vector<uint8_t>& reply,
              bool congested = false);
  void Encode(const uint8_t* in, size_t n, std::vector<uint8_t>& out) const;

  bool binary_in() const { return him_[kBinary] == Yes; }
  bool binary_out() const { return us_[kBinary] == Yes; }

 private:
  enum OptionState : uint8_t { No, WantYes, Yes };
  enum State : uint8_t { Data, Iac, Will, Wont, Do, Dont, Sub, SubIac, AfterCr };
  static constexpr int kBinary = 0;
  static constexpr int kSga = 1;
  static int Supported(uint8_t option);
  void Option(uint8_t verb, uint8_t option, std::vector<uint8_t>& reply);
  void Request(uint8_t verb, uint8_t option, std::vector<uint8_t>& reply, bool congested);

  State state_ = Data;
  OptionState us_[2] = {No, No};   // options this side performs
  OptionState him_[2] = {No, No};  // options the peer performs
  std::bitset<256> negotiated_;    // options the peer made a request for
};

}  // namespace corvil::platform
