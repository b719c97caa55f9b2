// A serial device or pseudo-terminal, set through termios. Where the device
// has no modem lines (a pseudo-terminal) break, DTR and carrier detect are
// no-ops; where it ignores 7 data bits the driver masks the bytes itself.
// On a pseudo-terminal the driver obeys the far end's XON/XOFF itself.
#pragma once

#include <termios.h>

#include <string>

#include "shell/platform/serial_port.h"

namespace corvil::platform {

class TtyPort : public SerialPort {
 public:
  ~TtyPort() override;
  bool Configure(const LineSettings& settings) override;
  bool SetBreak(bool on) override;
  bool SetDtr(bool on) override;
  bool CarrierPresent() override;

 private:
  void ResumeDeviceOutput() override;
  friend PortOpen OpenTtyPort(const std::string& path);
  TtyPort(int fd, const termios& saved);
  uint32_t KernelOutQueue() override;
  uint16_t TakeLineErrors() override;
  void DiscardKernelQueue(bool input) override;
  bool ModemIoctl(unsigned long request, int bits);

  termios saved_;
  bool isPty_ = false;
  bool hasModemLines_;
  bool hasCounters_;
  int counters_[5] = {};  // overrun, buffer overrun, parity, frame, break
};

PortOpen OpenTtyPort(const std::string& path);

// Sets a bit rate that termios has no constant for; false when refused.
bool SetCustomSpeed(int fd, uint32_t baud);

}  // namespace corvil::platform
