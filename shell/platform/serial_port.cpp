#include "shell/platform/serial_port.h"

#include <errno.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "shell/platform/port_names.h"
#include "shell/platform/serial_socket.h"
#include "shell/platform/serial_tty.h"

namespace corvil::platform {
namespace {
// Written bytes are kept rather than dropped while the line is slow; this
// only bounds a line that stopped for good (held by XOFF, say).
constexpr size_t kMaxPendingOutput = 1u << 20;

struct LineKind {
  TargetClaim claims;
  TargetOpener open;
};
std::vector<LineKind>& LineKinds() {
  static std::vector<LineKind> kinds;
  return kinds;
}
}  // namespace

void RegisterLineKind(TargetClaim claims, TargetOpener open) {
  for (const LineKind& k : LineKinds())
    if (k.claims == claims) return;
  LineKinds().push_back({claims, open});
}

SerialPort::SerialPort(int fd) : fd_(fd) {}

SerialPort::~SerialPort() {
  if (fd_ >= 0) close(fd_);
}

void SerialPort::Lose() {
  lost_ = true;
  out_.Clear();
}

void SerialPort::Received(const uint8_t* raw, size_t n, std::vector<uint8_t>& data) {
  data.insert(data.end(), raw, raw + n);
}

void SerialPort::Outgoing(const uint8_t* bytes, size_t n, std::vector<uint8_t>& raw) {
  raw.insert(raw.end(), bytes, bytes + n);
}

ssize_t SerialPort::WriteRaw(const uint8_t* bytes, size_t n) { return write(fd_, bytes, n); }

void SerialPort::QueueRaw(const std::vector<uint8_t>& raw) {
  if (lost_) return;
  out_.Append(raw.data(), raw.size());
}

bool SerialPort::OutputCongested() {
  if (out_.size() < kMaxPendingOutput) return false;
  Send();
  return out_.size() >= kMaxPendingOutput;
}

void SerialPort::SetOutputFlowControl(bool on) {
  outputFlow_ = on;
  if (!on && outputHeld_) {
    outputHeld_ = false;
    Send();
  }
}

void SerialPort::ResumeOutput() {
  if (lost_) return;
  ResumeDeviceOutput();
  if (outputHeld_) {
    outputHeld_ = false;
    Send();
  }
}

void SerialPort::TakeFlowControl(std::vector<uint8_t>& data) {
  constexpr uint8_t kXon = 0x11, kXoff = 0x13;
  if (data.empty() ||
      (!memchr(data.data(), kXon, data.size()) && !memchr(data.data(), kXoff, data.size())))
    return;  // the usual case, looked at at memory speed
  auto keep = data.begin();
  for (auto it = data.begin(); it != data.end(); ++it) {
    if (*it == kXon || *it == kXoff)
      outputHeld_ = *it == kXoff;
    else
      *keep++ = *it;
  }
  data.erase(keep, data.end());
}

void SerialPort::Send() {
  if (lost_ || outputHeld_) return;
  const bool ok = out_.Drain([this](const uint8_t* bytes, size_t n) { return WriteRaw(bytes, n); });
  if (!ok) Lose();
}

void SerialPort::Pump() {
  Send();
  if (inStart_ > 0 && inStart_ == in_.size()) {
    in_.clear();
    inStart_ = 0;
  }
  uint8_t raw[4096];
  std::vector<uint8_t> data;
  while (!lost_) {
    const size_t held = in_.size() - inStart_;
    if (held >= kPortQueueSize) break;
    const size_t room = std::min(sizeof raw, kPortQueueSize - held);
    const ssize_t n = read(fd_, raw, room);
    if (n > 0) {
      data.clear();
      Received(raw, static_cast<size_t>(n), data);
      if (mask7_)
        for (uint8_t& b : data) b &= 0x7F;
      if (outputFlow_) TakeFlowControl(data);
      in_.insert(in_.end(), data.begin(), data.end());
      Send();  // answers the decoding may have queued
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      break;
    } else {
      Lose();  // end of stream, hang-up, reset, device removed
    }
  }
}

uint32_t SerialPort::BytesWaiting() {
  Pump();
  return static_cast<uint32_t>(in_.size() - inStart_);
}

int SerialPort::Read(uint8_t* buffer, int max) {
  if (max <= 0) return 0;
  if (in_.size() - inStart_ < static_cast<size_t>(max)) Pump();
  return ReadBuffered(buffer, max);
}

int SerialPort::ReadBuffered(uint8_t* buffer, int max) {
  if (max <= 0) return 0;
  const size_t n = std::min(static_cast<size_t>(max), in_.size() - inStart_);
  if (n > 0) memcpy(buffer, in_.data() + inStart_, n);
  inStart_ += n;
  if (inStart_ == in_.size()) {
    in_.clear();
    inStart_ = 0;
  } else if (inStart_ > 65536) {
    in_.erase(in_.begin(), in_.begin() + static_cast<ptrdiff_t>(inStart_));
    inStart_ = 0;
  }
  return static_cast<int>(n);
}

int SerialPort::Write(const uint8_t* bytes, int n) {
  if (lost_) return -1;
  if (n <= 0) return 0;
  if (OutputCongested()) return 0;
  std::vector<uint8_t> masked;
  const uint8_t* data = bytes;
  if (mask7_) {
    masked.assign(bytes, bytes + n);
    for (uint8_t& b : masked) b &= 0x7F;
    data = masked.data();
  }
  std::vector<uint8_t> raw;
  Outgoing(data, static_cast<size_t>(n), raw);
  out_.Append(raw.data(), raw.size());
  Send();
  return lost_ ? -1 : n;
}

CommStatus SerialPort::Status() {
  Pump();
  CommStatus s;
  if (!lost_) s.errors = TakeLineErrors();
  if (lost_ && !lossReported_) {
    lossReported_ = true;
    s.errors |= comm_error::Io;
  }
  s.inQueue = static_cast<uint32_t>(in_.size() - inStart_);
  s.outQueue = lost_ ? 0 : static_cast<uint32_t>(out_.size()) + KernelOutQueue();
  return s;
}

void SerialPort::FlushInput() {
  in_.clear();
  inStart_ = 0;
  if (!lost_) DiscardKernelQueue(true);
}

void SerialPort::FlushOutput() {
  out_.Clear();
  outputHeld_ = false;
  if (!lost_) DiscardKernelQueue(false);
}

PortOpen OpenPortTarget(const std::string& target) {
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return s;
  };
  for (const LineKind& k : LineKinds())
    if (k.claims(target)) {
      PortOpen r = k.open(target);
      r.target = target;
      return r;
    }
  const std::string head = lower(target.substr(0, target.find(':') + 1));
  if (head == "tcp:" || head == "telnet:") {
    PortOpen r = OpenSocketPort(target.substr(head.size()), head == "telnet:");
    r.target = target;
    return r;
  }
  PortOpen r = OpenTtyPort(target);
  r.target = target;
  return r;
}

PortOpen OpenSerialPort(const std::string& name) {
  const int number = ParsePortName(name);
  const std::string target = number > 0 ? PortTarget(number) : std::string();
  if (target.empty()) {
    PortOpen r;
    r.error = PortError::NotConfigured;
    return r;
  }
  return OpenPortTarget(target);
}

}  // namespace corvil::platform
