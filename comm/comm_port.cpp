#include "comm/comm_port.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "comm/error_box.h"
#include "comm/line_signals.h"
#include "comm/minitel_leave.h"
#include "comm/port_text.h"
#include "resources/ids.h"
#include "shell/platform/clock.h"
#include "shell/platform/dialog.h"
#include "shell/platform/port_names.h"
#include "shell/settings/key_access.h"
#include "shell/settings/name_compare.h"

namespace corvil::comm {
namespace {

using platform::LineSettings;
namespace d = ctl::directory;

// The `Port` text is read into buffers of these sizes.
constexpr size_t kPortTextFirstRead = 40;
constexpr size_t kPortTextSecondRead = 41;

// The leave sequences must reach the Minitel before the port closes; a line
// that never drains (held by flow control) is not waited for longer than
// this beyond the time the bytes need.
constexpr uint64_t kDrainSlackMs = 2000;
// A start bit, eight data bits (or seven and parity) and a stop bit, and a
// margin.
constexpr uint64_t kBitsPerByte = 11;

// What every line is kept at whatever the entry says: one stop bit, and
// hardware flow control for a Hayes modem only.
void Impose(LineSettings& line, int modem_type) {
  line.stopBits = 1;
  line.rtsCts = modem_type == modem::Hayes;
}

platform::PortOpen OpenNumber(int number) { return platform::OpenSerialPort(PortName(number)); }

}  // namespace

CommPort::CommPort(PortHost& host) : host_(host) {}

CommPort::~CommPort() { Release(); }

void CommPort::Adopt(std::unique_ptr<platform::SerialPort> port, int index) {
  port_ = std::move(port);
  index_ = index;
  loss_shown_ = false;
  closed_at_exit_ = false;
}

// The old port is left quiet: both queues dropped, no flow control, its
// last status taken, then closed.
void CommPort::Release() {
  if (!port_) return;
  port_->FlushOutput();
  port_->FlushInput();
  port_->ResetDevice();
  LineSettings plain = line_;
  plain.rtsCts = false;
  plain.xonXoff = false;
  port_->Configure(plain);
  port_->Status();
  port_.reset();
  index_ = -1;
}

bool CommPort::ConfigureWithFallback(LineSettings want) {
  if (port_->Configure(want)) {
    line_ = want;
    return true;
  }
  want.baud = 1200;
  if (port_->Configure(want)) {
    line_ = want;
    return true;
  }
  return false;
}

bool CommPort::OpenPort(bool quiet) {
  Release();
  const std::string entry = host_.CurrentEntry();
  const bool on_default = settings::SameName(entry, settings::DefaultSection());
  // A line refused for a reason worth telling (a permission, a certificate)
  // is explained after the message.
  LineRefusal refusal;
  auto open = [&](int n) {
    platform::PortOpen opened = OpenNumber(n);
    if (!refusal.explained()) refusal = RefusalOf(opened);
    return std::move(opened.port);
  };
  auto fail = [&](int message) {
    if (quiet) return false;
    ShowErrorBox(host_.MainWindow(), message);
    ShowRefusalBox(host_.MainWindow(), refusal);
    return false;
  };

  std::unique_ptr<platform::SerialPort> port;
  int number = 0;
  const std::string stored = settings::ReadStringKey(entry, str::KeyPort, "", kPortTextFirstRead);
  if (!stored.empty()) {
    const PortText t = ParsePortText(stored);
    if (t.fields >= 1 && t.port >= 1) {
      number = static_cast<int>(t.port);
      port = open(number);
    }
    // The default entry may name a port that is gone: another one will do.
    if (!port && !on_default) return fail(str::CannotOpenPort);
  }
  if (!port) {
    const int highest = platform::HighestPortNumber();
    for (int n = 1; n <= highest && !port; ++n) {
      port = open(n);
      number = n;
    }
    if (!port) return fail(str::NoPortAvailable);
  }

  const std::string text = settings::ReadStringKey(entry, str::KeyPort, "", kPortTextSecondRead);
  const LinePlan plan = PlanLine(number, text);
  if (!plan.write_back.empty())
    settings::WriteStringKey(entry, str::KeyPort, std::string_view(plan.write_back));
  if (!plan.line) return fail(str::CannotSetUpPort);  // the port closes with `port`
  LineSettings want = *plan.line;
  Impose(want, host_.ModemType());
  Adopt(std::move(port), number - 1);
  if (!ConfigureWithFallback(want)) {
    port_.reset();
    index_ = -1;
    return fail(str::CannotSetUpPort);
  }
  if (on_default && !quiet) host_.OpenDirectory();
  return true;
}

bool CommPort::ApplyPortChoice(platform::Hwnd dialog) {
  const LineSettings before = line_;
  host_.AbortMacro();

  LineSettings want = line_;
  const int speed = platform::ListGetCurSel(dialog, d::Speed);
  if (SpeedRate(speed) != 0) want.baud = SpeedRate(speed);
  const int format = platform::ListGetCurSel(dialog, d::Format);
  if (format == 0 || format == 1) want.dataBits = static_cast<uint8_t>(kFirstDataBits + format);
  const int parity = platform::ListGetCurSel(dialog, d::Parity);
  if (parity >= 0 && parity <= 2) want.parity = static_cast<platform::Parity>(parity);
  const int type_item = platform::ListGetCurSel(dialog, d::ModemType);
  const int modem_type = type_item >= 0 && type_item <= modem::Hayes - modem::Direct
                             ? modem::Direct + type_item
                             : host_.ModemType();
  const int chosen = platform::ListGetCurSel(dialog, d::Port);
  const int index = chosen >= 0 ? chosen : index_;

  // A line that went away is opened again even when the port stays the same.
  if (index < 0 || index != index_ || !port_ || port_->lost()) {
    platform::PortOpen opened = OpenNumber(index + 1);
    if (!opened.port) {
      ShowErrorBox(dialog, str::CannotOpenPort);
      ShowRefusalBox(dialog, RefusalOf(opened));
      return false;
    }
    Release();
    Adopt(std::move(opened.port), index);
  }

  Impose(want, modem_type);
  if (!port_->Configure(want)) {
    // A line that went away refuses every setting; the message below tells
    // the user, and the next OK opens it again.
    if (port_->Status().errors & platform::comm_error::Io) loss_shown_ = true;
    port_->Configure(before);
    line_ = before;
    FillPortControls(dialog);
    ShowErrorBox(dialog, str::CannotSetUpPort);
    return false;
  }
  line_ = want;
  return true;
}

void CommPort::FillPortControls(platform::Hwnd dialog) {
  auto fill = [dialog](int control, const auto& texts, int selected) {
    platform::ListResetContent(dialog, control);
    for (const auto& text : texts) platform::ListInsertString(dialog, control, -1, text);
    platform::ListSetCurSel(dialog, control, selected);
  };
  std::vector<std::string> speeds, parities, ports;
  for (const SpeedRow& row : SpeedTable()) speeds.emplace_back(row.text);
  for (int id = str::ParityNone; id <= str::ParityEven; ++id)
    parities.push_back(settings::StringText(id));
  const int highest = platform::HighestPortNumber();
  for (int number = 1; number <= highest; ++number) ports.push_back(PortName(number));

  fill(d::Speed, speeds, FindSpeedRate(line_.baud));
  fill(d::Format, kFormatTexts, line_.dataBits - kFirstDataBits);
  fill(d::Parity, parities, static_cast<int>(line_.parity));
  fill(d::Port, ports, index_ < highest ? index_ : -1);
}

// Until the driver's queues are empty and the last bytes written have had
// their time on the wire (a UART's own buffer is not counted in its queue).
void CommPort::WaitForOutput(size_t written) {
  const uint32_t rate = line_.baud ? line_.baud : 1200;
  const uint64_t start = platform::MonotonicMs();
  const uint64_t on_wire = start + uint64_t{written} * kBitsPerByte * 1000 / rate;
  const uint64_t queued = port_->Status().outQueue;
  const uint64_t deadline = on_wire + queued * kBitsPerByte * 1000 / rate + kDrainSlackMs;
  while (!port_->lost() && platform::MonotonicMs() < deadline &&
         (port_->Status().outQueue > 0 || platform::MonotonicMs() < on_wire))
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void CommPort::ClosePort() {
  if (!port_) return;
  port_->FlushOutput();
  port_->FlushInput();
  const int modem_type = host_.ModemType();
  const std::string leave = MinitelLeaveSequence(modem_type, host_.ScreenMode());
  if (!leave.empty()) {
    for (const char c : leave) {  // one write per byte
      const uint8_t byte = static_cast<uint8_t>(c);
      port_->Write(&byte, 1);
    }
    WaitForOutput(leave.size());
  }
  if (modem_type == modem::Hayes) port_->SetDtr(false);
  port_->ResetDevice();
  line_.rtsCts = false;
  line_.xonXoff = false;
  port_->Configure(line_);
  port_->Status();
  port_.reset();
  index_ = -1;
  closed_at_exit_ = true;
}

void CommPort::SendBreak() { comm::SendBreak(*this); }

void CommPort::DropDtr(int tenths) { comm::DropDtr(*this, tenths); }

bool CommPort::CarrierPresent() { return comm::CarrierPresent(*this, host_.ModemType()); }

void CommPort::SetDtr(bool on) {
  if (port_) port_->SetDtr(on);
}

void CommPort::SetBreak(bool on) {
  if (port_) port_->SetBreak(on);
}

bool CommPort::CarrierDetect() { return port_ && port_->CarrierPresent(); }

void CommPort::Wait(int tenths) { host_.Wait(tenths); }

platform::CommStatus CommPort::Status() {
  if (!port_) return {};
  const platform::CommStatus s = port_->Status();
  if ((s.errors & platform::comm_error::Io) && !loss_shown_) {
    loss_shown_ = true;
    ShowErrorBox(host_.MainWindow(), str::LineLost);
  }
  return s;
}

int CommPort::Read(uint8_t* buffer, int max) { return port_ ? port_->Read(buffer, max) : 0; }

int CommPort::Write(const uint8_t* bytes, int n) { return port_ ? port_->Write(bytes, n) : -1; }

int CommPort::notify_fd() const { return port_ ? port_->notify_fd() : -1; }

bool CommPort::SetTransferFlowControl(bool on) {
  if (!port_) return false;
  LineSettings want = line_;
  want.xonXoff = on;
  if (!port_->Configure(want)) return false;
  line_ = want;
  return true;
}

}  // namespace corvil::comm
