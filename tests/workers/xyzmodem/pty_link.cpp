#include "tests/workers/xyzmodem/pty_link.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace corvil::testing {

namespace {
std::uint32_t nowMs() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
}  // namespace

int PtyLink::openRaw(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  return fd;
}

PtyLink::PtyLink(int fd) : fd_(fd) {
  termios t{};
  if (tcgetattr(fd_, &t) == 0) {
    cfmakeraw(&t);
    tcsetattr(fd_, TCSANOW, &t);
  }
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
  in_.reserve(1 << 17);
}

PtyLink::~PtyLink() {
  if (fd_ >= 0) ::close(fd_);
}

std::uint32_t PtyLink::milliseconds() { return nowMs(); }

// Reads what is there, waiting up to waitMs for the first byte.
bool PtyLink::fill(int waitMs) {
  if (pos_ == in_.size()) {
    in_.clear();
    pos_ = 0;
  }
  const std::uint32_t start = nowMs();
  for (;;) {
    std::uint8_t buf[65536];
    ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n > 0) {
      in_.insert(in_.end(), buf, buf + n);
      if (recordSent) received.insert(received.end(), buf, buf + n);
      bytesReceived += n;
      if (cancelAfterReceived >= 0 && bytesReceived >= cancelAfterReceived) cancel = true;
      return true;
    }
    int elapsed = static_cast<int>(nowMs() - start);
    if (elapsed >= waitMs || cancel) return false;
    pollfd p{fd_, POLLIN, 0};
    int r = ::poll(&p, 1, std::min(50, waitMs - elapsed));
    // The far end closed: the pty reports hang-up until someone opens it again.
    if (r > 0 && (p.revents & (POLLHUP | POLLERR)) && !(p.revents & POLLIN))
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

int PtyLink::getLinkByte(int tenths) {
  if (pos_ < in_.size()) return in_[pos_++];
  if (cancel) return -1;
  int waitMs = (tenths > 0 ? tenths : unlimitedWaitTenths) * 100;
  return fill(waitMs) ? in_[pos_++] : -1;
}

int PtyLink::pollLinkByte() {
  if (pos_ < in_.size()) return in_[pos_++];
  return fill(0) ? in_[pos_++] : -1;
}

std::size_t PtyLink::readLinkBytes(std::uint8_t* buffer, std::size_t max) {
  if (pos_ == in_.size() && !fill(0)) return 0;
  std::size_t n = std::min(max, in_.size() - pos_);
  std::copy(in_.begin() + static_cast<long>(pos_), in_.begin() + static_cast<long>(pos_ + n),
            buffer);
  pos_ += n;
  return n;
}

void PtyLink::sendBytes(const std::uint8_t* data, std::size_t n) {
  lastSent.assign(data, data + n);
  if (recordSent) sent.insert(sent.end(), data, data + n);
  const std::uint32_t start = nowMs();
  std::size_t done = 0;
  while (done < n && nowMs() - start < 10000) {
    ssize_t w = ::write(fd_, data + done, n - done);
    if (w > 0) {
      done += static_cast<std::size_t>(w);
      continue;
    }
    if (w < 0 && errno != EAGAIN && errno != EINTR) break;
    // Keep reading while the line is full, so that neither side blocks the other.
    std::uint8_t buf[65536];
    ssize_t r = ::read(fd_, buf, sizeof buf);
    if (r > 0) {
      in_.insert(in_.end(), buf, buf + r);
      bytesReceived += r;
    }
    pollfd p{fd_, POLLOUT, 0};
    ::poll(&p, 1, 5);
  }
  bytesSent += static_cast<long>(done);
  if (cancelAfterSent >= 0 && bytesSent >= cancelAfterSent) cancel = true;
}

void PtyLink::reportProgress(long done, long total, const std::string& name) {
  lastDone = done;
  lastTotal = total;
  if (name != " ") progressNames.push_back(name);
}

bool PtyLink::askUploadName(std::string& directory, std::string& name) {
  directory = uploadDir;
  name = uploadName;
  return !uploadName.empty();
}

bool PtyLink::askDownloadName(std::string& name) {
  name = downloadName;
  return !downloadName.empty();
}

void PtyLink::writeLog(const std::string& line) {
  std::lock_guard<std::mutex> lock(logMutex_);
  log_ += line;
}

std::string PtyLink::logText() const {
  std::lock_guard<std::mutex> lock(logMutex_);
  return log_;
}

void PtyLink::pauseTenths(int tenths) {
  std::this_thread::sleep_for(std::chrono::milliseconds(tenths > 0 ? tenths * 100 : 1));
}

}  // namespace corvil::testing
