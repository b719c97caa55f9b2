#include "shell/platform/serial_tty.h"

#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <vector>

namespace corvil::platform {
namespace {

speed_t SpeedConstant(uint32_t baud) {
  switch (baud) {
    case 50:
      return B50;
    case 75:
      return B75;
    case 110:
      return B110;
    case 150:
      return B150;
    case 300:
      return B300;
    case 600:
      return B600;
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    case 230400:
      return B230400;
    case 460800:
      return B460800;
    default:
      return B0;
  }
}

// The device numbers of pseudo-terminal slaves (/dev/pts/N).
constexpr unsigned kFirstPtySlaveMajor = 136;
constexpr unsigned kPtySlaveMajors = 8;

// A device without the call (a pseudo-terminal) answers with one of these.
bool Unsupported(int err) {
  return err == ENOTTY || err == EINVAL || err == ENOTSUP || err == ENOSYS;
}

}  // namespace

TtyPort::TtyPort(int fd, const termios& saved) : SerialPort(fd), saved_(saved) {
  struct stat st {};
  isPty_ = fstat(fd_, &st) == 0 && major(st.st_rdev) >= kFirstPtySlaveMajor &&
           major(st.st_rdev) < kFirstPtySlaveMajor + kPtySlaveMajors;
  int bits = 0;
  hasModemLines_ = ioctl(fd_, TIOCMGET, &bits) == 0;
  serial_icounter_struct c{};
  hasCounters_ = ioctl(fd_, TIOCGICOUNT, &c) == 0;
  if (hasCounters_) {
    counters_[0] = c.overrun;
    counters_[1] = c.buf_overrun;
    counters_[2] = c.parity;
    counters_[3] = c.frame;
    counters_[4] = c.brk;
  }
}

TtyPort::~TtyPort() {
  if (!lost()) tcsetattr(fd_, TCSANOW, &saved_);
}

bool TtyPort::Configure(const LineSettings& s) {
  if ((s.dataBits != 7 && s.dataBits != 8) || (s.stopBits != 1 && s.stopBits != 2) || s.baud == 0)
    return false;
  if (lost()) return false;
  termios t{};
  if (tcgetattr(fd_, &t) != 0) return false;
  cfmakeraw(&t);
  t.c_cflag |= CREAD | CLOCAL;
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  t.c_cflag |= s.dataBits == 7 ? CS7 : CS8;
  if (s.parity != Parity::None) t.c_cflag |= PARENB;
  if (s.parity == Parity::Odd) t.c_cflag |= PARODD;
  if (s.stopBits == 2) t.c_cflag |= CSTOPB;
  if (s.rtsCts) t.c_cflag |= CRTSCTS;
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  // A pseudo-terminal that obeys XOFF itself looks at every byte it passes
  // on, at half the speed of its raw path: there the driver takes the far
  // end's XON and XOFF out of the received data itself.
  if (s.xonXoff) t.c_iflag |= isPty_ ? IXOFF : IXON | IXOFF;
  // One byte minimum: a read with nothing to give then fails with EAGAIN
  // instead of returning 0, which is kept for the end of the line.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  const speed_t speed = SpeedConstant(s.baud);
  if (speed != B0) {
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
  }
  // The C library reports EINVAL when the device kept another data format
  // (a pseudo-terminal keeps CS8 and no parity); the rest is then in force.
  if (tcsetattr(fd_, TCSANOW, &t) != 0 && errno != EINVAL) return false;
  termios now{};
  if (tcgetattr(fd_, &now) != 0) return false;
  if (speed != B0 && (cfgetospeed(&now) != speed || (now.c_cflag & CREAD) == 0)) return false;
  if (speed == B0 && !SetCustomSpeed(fd_, s.baud)) return false;
  // A pseudo-terminal keeps CS8 whatever is asked: strip the bit here.
  mask7_ = s.dataBits == 7 && (now.c_cflag & CSIZE) != CS7;
  SetOutputFlowControl(s.xonXoff && isPty_);
  settings_ = s;
  return true;
}

bool TtyPort::SetBreak(bool on) {
  if (lost()) return false;
  if (ioctl(fd_, on ? TIOCSBRK : TIOCCBRK) == 0) return true;
  return Unsupported(errno);
}

bool TtyPort::ModemIoctl(unsigned long request, int bits) {
  if (lost()) return false;
  if (!hasModemLines_) return true;
  return ioctl(fd_, request, &bits) == 0 || Unsupported(errno);
}

bool TtyPort::SetDtr(bool on) { return ModemIoctl(on ? TIOCMBIS : TIOCMBIC, TIOCM_DTR); }

bool TtyPort::CarrierPresent() {
  if (lost()) return false;
  int bits = 0;
  if (!hasModemLines_ || ioctl(fd_, TIOCMGET, &bits) != 0) return true;
  return (bits & TIOCM_CAR) != 0;
}

uint32_t TtyPort::KernelOutQueue() {
  int n = 0;
  return ioctl(fd_, TIOCOUTQ, &n) == 0 && n > 0 ? static_cast<uint32_t>(n) : 0;
}

uint16_t TtyPort::TakeLineErrors() {
  if (!hasCounters_) return 0;
  serial_icounter_struct c{};
  if (ioctl(fd_, TIOCGICOUNT, &c) != 0) return 0;
  const int now[5] = {c.overrun, c.buf_overrun, c.parity, c.frame, c.brk};
  const uint16_t bits[5] = {comm_error::Overrun, comm_error::RxOver, comm_error::RxParity,
                            comm_error::Frame, comm_error::Break};
  uint16_t errors = 0;
  for (int i = 0; i < 5; ++i) {
    if (now[i] != counters_[i]) errors |= bits[i];
    counters_[i] = now[i];
  }
  return errors;
}

void TtyPort::ResumeDeviceOutput() {
  if (lost()) return;
  // TCOON alone restarts only an output that TCOOFF stopped, not one an
  // XOFF stopped: both in turn clear either.
  tcflow(fd_, TCOOFF);
  tcflow(fd_, TCOON);
}

void TtyPort::DiscardKernelQueue(bool input) { tcflush(fd_, input ? TCIFLUSH : TCOFLUSH); }

namespace {

// The name of group `gid`, or its number when it has none.
std::string GroupName(gid_t gid) {
  std::vector<char> buffer(4096);
  group g{};
  group* found = nullptr;
  if (getgrgid_r(gid, &g, buffer.data(), buffer.size(), &found) == 0 && found && found->gr_name)
    return found->gr_name;
  return std::to_string(gid);
}

}  // namespace

PortOpen OpenTtyPort(const std::string& path) {
  PortOpen r;
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0) {
    r.error = errno == EACCES ? PortError::AccessDenied : PortError::NotFound;
    return r;
  }
  if (!S_ISCHR(st.st_mode)) {
    r.error = PortError::NotATerminal;
    return r;
  }
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    r.error = errno == EACCES || errno == EPERM   ? PortError::AccessDenied
              : errno == ENOENT || errno == ENXIO ? PortError::NotFound
                                                  : PortError::NotATerminal;
    if (r.error == PortError::AccessDenied) {
      r.device = path;
      r.device_group = GroupName(st.st_gid);
    }
    return r;
  }
  termios saved{};
  if (!isatty(fd) || tcgetattr(fd, &saved) != 0) {
    close(fd);
    r.error = PortError::NotATerminal;
    return r;
  }
  std::unique_ptr<TtyPort> port(new TtyPort(fd, saved));
  if (!port->Configure(LineSettings{})) {
    r.error = PortError::NotATerminal;
    return r;
  }
  r.port = std::move(port);
  return r;
}

}  // namespace corvil::platform
