// The serial driver: one open line, a device (serial port or pseudo-terminal)
// or a TCP connection, read and written without ever waiting. Received bytes
// gather in an input queue; written bytes that the device cannot take yet
// wait in an output queue and leave at the next call. A line that goes away
// reports comm_error::Io in one status call, keeps what it had received for
// reading, and is never read again.
#pragma once

#include <sys/types.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/platform/line_settings.h"
#include "shell/platform/pending_output.h"

namespace corvil::platform {

class SerialPort {
 public:
  virtual ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // False when the device refuses the settings; the old ones then stay.
  virtual bool Configure(const LineSettings& settings) = 0;
  const LineSettings& settings() const { return settings_; }

  uint32_t BytesWaiting();
  // Up to `max` received bytes; the count taken (0 when none).
  int Read(uint8_t* buffer, int max);
  // The same from what the driver already holds, without reading the device.
  int ReadBuffered(uint8_t* buffer, int max);
  // Queues the bytes for sending: the count taken, -1 once the line is gone.
  int Write(const uint8_t* bytes, int n);
  // Reports and clears the line errors; gives both queue counts.
  CommStatus Status();
  // The written bytes the driver holds because the device took no more
  // (or the far end sent XOFF); the device's own queue is not counted.
  size_t OutputHeld() const { return out_.size(); }
  void FlushInput();
  void FlushOutput();

  // Signalling: no-ops that succeed where the line has no such signal.
  virtual bool SetBreak(bool on) = 0;
  virtual bool SetDtr(bool on) = 0;
  virtual bool CarrierPresent() = 0;
  // The original reset only printer devices; a line has nothing to reset.
  bool ResetDevice() { return !lost_; }
  // Sends again after an XOFF received, as if its XON had come: the hold
  // kept here and the device's own.
  void ResumeOutput();

  // The descriptor to watch for received data; -1 once the line is gone.
  int notify_fd() const { return lost_ ? -1 : fd_; }
  bool lost() const { return lost_; }
  // True when the driver itself strips the eighth bit (7 data bits on a
  // device that ignores the setting, or on a connection).
  bool masks_to_7_bits() const { return mask7_; }

 protected:
  explicit SerialPort(int fd);
  // Turns bytes read from the descriptor into received data; may queue answers.
  virtual void Received(const uint8_t* raw, size_t n, std::vector<uint8_t>& data);
  // Turns data to send into the bytes to write.
  virtual void Outgoing(const uint8_t* bytes, size_t n, std::vector<uint8_t>& raw);
  virtual ssize_t WriteRaw(const uint8_t* bytes, size_t n);
  virtual uint32_t KernelOutQueue() = 0;
  virtual uint16_t TakeLineErrors() { return 0; }
  virtual void DiscardKernelQueue(bool input) = 0;
  // Restarts an output the device itself stopped on an XOFF.
  virtual void ResumeDeviceOutput() {}
  void QueueRaw(const std::vector<uint8_t>& raw);
  // True while the bytes waiting to be written are past the bound that
  // ordinary writes have, even after trying to write some.
  bool OutputCongested();
  void Pump();
  // The far end's XON and XOFF handled here rather than by the device: XOFF
  // holds the output queue, XON releases it, and neither reaches the reader.
  void SetOutputFlowControl(bool on);

  int fd_;
  bool mask7_ = false;
  LineSettings settings_;

 private:
  void Lose();
  void Send();
  void TakeFlowControl(std::vector<uint8_t>& data);

  std::vector<uint8_t> in_;
  size_t inStart_ = 0;
  PendingOutput out_;
  bool lost_ = false;
  bool lossReported_ = false;
  bool outputFlow_ = false;
  bool outputHeld_ = false;  // an XOFF came and no XON since
};

enum class PortError {
  None,
  NotConfigured,  // no such COMn
  NotFound,       // the device does not exist
  AccessDenied,
  NotATerminal,  // the path is not a serial device or pseudo-terminal
  BadAddress,    // tcp:/telnet:/ws: text that does not parse or resolve
  ConnectFailed,
  CertificateRefused,  // wss: the server's certificate does not verify
};

struct PortOpen {
  std::unique_ptr<SerialPort> port;
  PortError error = PortError::None;
  std::string target;  // what the name stood for
  // AccessDenied on a device: the device and the group that owns it, for a
  // message that tells how to get access.
  std::string device;
  std::string device_group;
  // CertificateRefused: the host, and why its certificate was refused.
  std::string host;
  std::string refusal;
};

// Opens "COMn" or "COMn:" through the port table, or a target text directly
// (a device path, tcp:HOST:PORT, telnet:HOST:PORT, or ws:// and wss:// where
// the program offers them).
PortOpen OpenSerialPort(const std::string& name);
PortOpen OpenPortTarget(const std::string& target);

// Kinds of line that live in libraries of their own register here how they
// open: `claims` tells a target of that kind.
using TargetOpener = PortOpen (*)(const std::string& target);
using TargetClaim = bool (*)(const std::string& target);
void RegisterLineKind(TargetClaim claims, TargetOpener open);

}  // namespace corvil::platform
