#include "tests/comm/port_rig.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "resources/ids.h"
#include "shell/platform/clock.h"
#include "shell/platform/dialog.h"
#include "shell/platform/message_box.h"
#include "shell/platform/window.h"

extern char** environ;

namespace corvil::comm::testing {

namespace fs = std::filesystem;

PtyLink::PtyLink(const fs::path& dir) {
  fs::create_directories(dir);
  near_ = (dir / "near").string();
  far_ = (dir / "far").string();
  Start();
}

PtyLink::~PtyLink() { Cut(); }

bool PtyLink::Start() {
  fs::remove(near_);
  fs::remove(far_);
  const std::string a = "pty,raw,echo=0,link=" + near_;
  const std::string b = "pty,raw,echo=0,link=" + far_;
  const char* argv[] = {"socat", a.c_str(), b.c_str(), nullptr};
  if (posix_spawnp(&socat_, "socat", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    socat_ = -1;
    return false;
  }
  const uint64_t deadline = platform::MonotonicMs() + 5000;
  while ((!fs::exists(near_) || !fs::exists(far_)) && platform::MonotonicMs() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  far_fd_ = open(far_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (far_fd_ < 0) return false;
  termios t{};
  tcgetattr(far_fd_, &t);
  cfmakeraw(&t);
  tcsetattr(far_fd_, TCSANOW, &t);
  return true;
}

void PtyLink::Cut() {
  if (far_fd_ >= 0) close(far_fd_);
  far_fd_ = -1;
  if (socat_ > 0) {
    // socat can miss a SIGTERM that comes while it is still starting.
    kill(socat_, SIGTERM);
    const uint64_t deadline = platform::MonotonicMs() + 500;
    while (waitpid(socat_, nullptr, WNOHANG) == 0) {
      if (platform::MonotonicMs() >= deadline) {
        kill(socat_, SIGKILL);
        waitpid(socat_, nullptr, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  socat_ = -1;
}

bool PtyLink::Restart() {
  Cut();
  return Start();
}

Bytes PtyLink::FarRead(size_t n, int quiet_ms) {
  Bytes got;
  const uint64_t deadline = platform::MonotonicMs() + static_cast<uint64_t>(quiet_ms);
  while (got.size() < n && platform::MonotonicMs() < deadline) {
    pollfd p{far_fd_, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    uint8_t buf[256];
    const ssize_t k = read(far_fd_, buf, std::min(sizeof buf, n - got.size()));
    if (k <= 0) break;
    got.insert(got.end(), buf, buf + k);
  }
  return got;
}

void PtyLink::FarWrite(const Bytes& b) {
  if (write(far_fd_, b.data(), b.size()) != static_cast<ssize_t>(b.size())) Cut();
}

BoxRecorder::BoxRecorder() {
  platform::SetMessageBoxHook([this](const platform::MessageBoxInfo& box) -> std::optional<int> {
    boxes.push_back({box.text, box.caption, box.style});
    return box.defaultButton;
  });
}

BoxRecorder::~BoxRecorder() { platform::SetMessageBoxHook(nullptr); }

DirectoryDialog::DirectoryDialog(const platform::ResourceLibrary& lib) {
  hwnd_ = platform::CreateDialog(
      lib, dlg::Directory, 0,
      [](platform::Hwnd, uint16_t, uint16_t, uint32_t) -> platform::LResult { return 0; });
}

DirectoryDialog::~DirectoryDialog() {
  if (hwnd_ != 0) platform::DestroyWindow(hwnd_);
}

bool DirectoryDialog::Choose(int control, const std::string& text) {
  const int i = platform::ListFindStringExact(hwnd_, control, -1, text);
  return i >= 0 && platform::ListSetCurSel(hwnd_, control, i);
}

std::string DirectoryDialog::Selected(int control) {
  const int i = platform::ListGetCurSel(hwnd_, control);
  return i >= 0 ? platform::ListGetText(hwnd_, control, i) : std::string();
}

std::vector<std::string> DirectoryDialog::Items(int control) {
  std::vector<std::string> items;
  for (int i = 0; i < platform::ListGetCount(hwnd_, control); ++i)
    items.push_back(platform::ListGetText(hwnd_, control, i));
  return items;
}

void DirectoryDialog::ChooseModemType(int type) {
  platform::ListResetContent(hwnd_, ctl::directory::ModemType);
  for (int t = modem::Direct; t <= modem::Hayes; ++t)
    platform::ListInsertString(hwnd_, ctl::directory::ModemType, -1, settings::StringText(t));
  platform::ListSetCurSel(hwnd_, ctl::directory::ModemType, type - modem::Direct);
}

TermiosView ReadTermios(const std::string& device) {
  TermiosView v;
  const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return v;
  termios t{};
  v.ok = tcgetattr(fd, &t) == 0;
  close(fd);
  static const struct {
    speed_t code;
    uint32_t bps;
  } speeds[] = {{B75, 75},     {B300, 300},     {B1200, 1200},   {B2400, 2400},  {B4800, 4800},
                {B9600, 9600}, {B19200, 19200}, {B38400, 38400}, {B57600, 57600}};
  for (const auto& s : speeds)
    if (cfgetospeed(&t) == s.code) v.speed = s.bps;
  v.cs8 = (t.c_cflag & CSIZE) == CS8;
  v.parenb = t.c_cflag & PARENB;
  v.parodd = t.c_cflag & PARODD;
  v.cstopb = t.c_cflag & CSTOPB;
  v.crtscts = t.c_cflag & CRTSCTS;
  v.ixon = t.c_iflag & IXON;
  v.ixoff = t.c_iflag & IXOFF;
  return v;
}

}  // namespace corvil::comm::testing
