#include "tests/workers/xyzmodem/relay.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "tests/workers/xyzmodem/pty_link.h"

namespace corvil::testing {
namespace {

void makeRaw(int fd) {
  termios t{};
  if (tcgetattr(fd, &t) == 0) {
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

struct Direction {
  int from, to;
  Damage damage;
  std::vector<std::uint8_t> pending;
  long passed = 0;
};

}  // namespace

Relay::Relay(const std::string& peerPath, Damage toEngine, Damage toPeer, unsigned seed)
    : toEngine_(toEngine), toPeer_(toPeer) {
  peer_ = PtyLink::openRaw(peerPath);
  if (peer_ >= 0) makeRaw(peer_);
  if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) {
    master_ = slave_ = -1;
    return;
  }
  makeRaw(master_);
  makeRaw(slave_);
  thread_ = std::thread([this, seed] { run(seed); });
}

Relay::~Relay() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  for (int fd : {peer_, master_, slave_})
    if (fd >= 0) ::close(fd);
}

std::string Relay::enginePath() const {
  char name[128];
  if (slave_ < 0 || ::ttyname_r(slave_, name, sizeof name) != 0) return "";
  return name;
}

int Relay::takeEngineFd() {
  int fd = slave_;
  slave_ = -1;
  return fd;
}

void Relay::run(unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> chance(0, 1);
  Direction dirs[2] = {{peer_, master_, toEngine_, {}, 0}, {master_, peer_, toPeer_, {}, 0}};
  const auto start = std::chrono::steady_clock::now();
  while (!stop_) {
    pollfd p[2] = {{peer_, POLLIN, 0}, {master_, POLLIN, 0}};
    for (int i = 0; i < 2; ++i)
      if (!dirs[i].pending.empty()) p[1 - i].events |= POLLOUT;
    ::poll(p, 2, 20);
    bool moved = false;
    for (Direction& d : dirs) {
      std::size_t room = 8192;
      if (d.damage.bytesPerSecond > 0) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const long allowed =
            static_cast<long>(seconds * static_cast<double>(d.damage.bytesPerSecond));
        room = std::min<std::size_t>(
            room, allowed > d.passed ? static_cast<std::size_t>(allowed - d.passed) : 0);
      }
      if (room > 0 && d.pending.size() < (1 << 16)) {
        std::uint8_t buf[8192];
        ssize_t n = ::read(d.from, buf, room);
        if (n > 0) d.passed += n;
        if (n > 0) moved = true;
        for (ssize_t i = 0; i < n; ++i) {
          std::uint8_t c = buf[i];
          if (d.damage.mapFrom >= 0 && c == d.damage.mapFrom)
            c = static_cast<std::uint8_t>(d.damage.mapTo);
          if (d.damage.drop > 0 && chance(gen) < d.damage.drop) {
            ++damaged_;
            continue;
          }
          if (d.damage.flip > 0 && chance(gen) < d.damage.flip) {
            c ^= static_cast<std::uint8_t>(1u << (gen() % 8));
            ++damaged_;
          }
          d.pending.push_back(c);
        }
      }
      if (!d.pending.empty()) {
        ssize_t w = ::write(d.to, d.pending.data(), d.pending.size());
        if (w > 0) {
          d.pending.erase(d.pending.begin(), d.pending.begin() + w);
          moved = true;
        }
      }
    }
    // A closed end keeps poll from sleeping.
    if (!moved) ::usleep(2000);
  }
}

}  // namespace corvil::testing
