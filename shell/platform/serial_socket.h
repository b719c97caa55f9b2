// A line that is a TCP connection, raw or telnet. Line settings are kept but
// only the data bits act (7 bits: the eighth is stripped both ways); break
// and DTR do nothing; carrier detect means the connection is open.
#pragma once

#include <string>

#include "shell/platform/serial_port.h"
#include "shell/platform/telnet_codec.h"

namespace corvil::platform {

class SocketPort : public SerialPort {
 public:
  bool Configure(const LineSettings& settings) override;
  bool SetBreak(bool) override { return !lost(); }
  bool SetDtr(bool) override { return !lost(); }
  bool CarrierPresent() override;
  bool telnet() const { return telnet_; }

 protected:
  SocketPort(int fd, bool telnet);

 private:
  friend PortOpen OpenSocketPort(const std::string& address, bool telnet);
  void Received(const uint8_t* raw, size_t n, std::vector<uint8_t>& data) override;
  void Outgoing(const uint8_t* bytes, size_t n, std::vector<uint8_t>& raw) override;
  ssize_t WriteRaw(const uint8_t* bytes, size_t n) override;
  uint32_t KernelOutQueue() override;
  void DiscardKernelQueue(bool) override {}

  bool telnet_;
  TelnetCodec codec_;
};

// `address` is HOST:PORT ([HOST]:PORT for an IPv6 address). The connection
// is made at once, waiting at most a few seconds.
PortOpen OpenSocketPort(const std::string& address, bool telnet);

}  // namespace corvil::platform
