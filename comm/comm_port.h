// The program's one serial port: which port is open, the line parameters it
// is kept at (taken from the current directory entry and the modem type),
// moving to another port from the directory dialog, the signals, and the
// orderly close at exit with the Minitel's leave sequences.
//
// The port primitives of the main loop (reading into the receive ring,
// writing keys and worker output) go through Status, Read and Write here. A
// line that goes away while open (a device removed, a connection reset) is
// told to the user once; the program stays usable and the directory dialog
// opens the line again when it is confirmed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "comm/line_port.h"
#include "comm/port_host.h"
#include "shell/platform/serial_port.h"

namespace corvil::comm {

// The input and output queues of the port, in bytes.
constexpr uint32_t kPortQueue = platform::kPortQueueSize;

class CommPort : public SignalLine {
 public:
  explicit CommPort(PortHost& host);
  // Closes a port still open, without the leave sequences.
  ~CommPort() override;
  CommPort(const CommPort&) = delete;
  CommPort& operator=(const CommPort&) = delete;

  // Opens the port of the current entry (or, for the default entry, the
  // first port that opens) with the entry's parameters. False after the
  // failure was shown (unless `quiet`, for a minimised start).
  bool OpenPort(bool quiet);

  // The directory dialog's OK: its port, speed, format, parity and modem
  // type applied to the line. False when the new port does not open (the
  // old one is kept) or the line refuses the parameters (the old ones come
  // back and the port group shows them); the failure was shown, owned by
  // the dialog.
  bool ApplyPortChoice(platform::Hwnd dialog);

  // The directory dialog's port group filled from the port in use.
  void FillPortControls(platform::Hwnd dialog);

  // At exit: a Minitel is told to leave its modem state (and the
  // page mode in the Unix mode), a Hayes modem sees DTR drop, and the port
  // closes. Nothing when no port is open.
  void ClosePort();

  // The Break command: the break state for four tenths of a second.
  void SendBreak();
  // DTR off for `tenths` tenths, the program running meanwhile.
  void DropDtr(int tenths);
  // The carrier: only a Hayes modem reports it; every other line is taken
  // to be connected.
  bool CarrierPresent();

  // The line signals themselves (SignalLine); nothing without a port.
  void SetDtr(bool on) override;
  void SetBreak(bool on) override;
  bool CarrierDetect() override;
  void Wait(int tenths) override;

  // Line errors and both queue counts; a line that went away is told once
  // to the user, here, in an error box. No port: an empty status.
  platform::CommStatus Status();
  // Received bytes without waiting; the count (0 when none or no port).
  int Read(uint8_t* buffer, int max);
  // Queues bytes for sending: the count taken, -1 when there is no line.
  int Write(const uint8_t* bytes, int n);
  // What to watch for received data; -1 when nothing is.
  int notify_fd() const;

  // XON/XOFF in both directions, only while a ZModem transfer runs.
  bool SetTransferFlowControl(bool on);

  bool is_open() const { return port_ != nullptr; }
  // The line itself, for the transfer workers' bytes; null when none is open.
  platform::SerialPort* serial() const { return port_.get(); }
  bool lost() const { return port_ && port_->lost(); }
  bool closed_at_exit() const { return closed_at_exit_; }
  // 0 for COM1; -1 when no port is open.
  int port_index() const { return index_; }
  // The line parameters as kept (and as the line was last set).
  const platform::LineSettings& line() const { return line_; }

 private:
  void Adopt(std::unique_ptr<platform::SerialPort> port, int index);
  void Release();
  bool ConfigureWithFallback(platform::LineSettings want);
  void WaitForOutput(size_t written);

  PortHost& host_;
  std::unique_ptr<platform::SerialPort> port_;
  int index_ = -1;
  platform::LineSettings line_;
  bool loss_shown_ = false;
  bool closed_at_exit_ = false;
};

}  // namespace corvil::comm
