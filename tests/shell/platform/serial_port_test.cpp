#include "shell/platform/serial_port.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/platform/clock.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/port_names.h"

extern char** environ;

namespace corvil::platform {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Reads from `port` until `n` bytes came or two seconds passed.
Bytes ReadPort(SerialPort& port, size_t n) {
  Bytes got;
  const uint64_t deadline = MonotonicMs() + 2000;
  while (got.size() < n && MonotonicMs() < deadline) {
    uint8_t buf[256];
    const int k = port.Read(buf, sizeof buf);
    if (k > 0)
      got.insert(got.end(), buf, buf + k);
    else
      usleep(1000);
  }
  return got;
}

// Reads from a descriptor until `n` bytes came or two seconds passed.
Bytes ReadFd(int fd, size_t n) {
  Bytes got;
  const uint64_t deadline = MonotonicMs() + 2000;
  while (got.size() < n && MonotonicMs() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    uint8_t buf[256];
    const ssize_t k = read(fd, buf, std::min(sizeof buf, n - got.size()));
    if (k <= 0) break;
    got.insert(got.end(), buf, buf + k);
  }
  return got;
}

// Two linked pseudo-terminals made by socat: the port opens one, the test
// plays the far end on the other.
class PtyPair : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(CORVIL_TEST_TMP) / ("pty-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    near_ = (dir_ / "near").string();
    far_ = (dir_ / "far").string();
    fs::remove(near_);
    fs::remove(far_);
    const std::string a = "pty,raw,echo=0,link=" + near_;
    const std::string b = "pty,raw,echo=0,link=" + far_;
    const char* argv[] = {"socat", a.c_str(), b.c_str(), nullptr};
    ASSERT_EQ(posix_spawnp(&socat_, "socat", nullptr, nullptr, const_cast<char**>(argv), environ),
              0);
    const uint64_t deadline = MonotonicMs() + 5000;
    while ((!fs::exists(near_) || !fs::exists(far_)) && MonotonicMs() < deadline) usleep(2000);
    ASSERT_TRUE(fs::exists(near_) && fs::exists(far_));
    farFd_ = open(far_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(farFd_, 0);
    termios t{};
    tcgetattr(farFd_, &t);
    cfmakeraw(&t);
    tcsetattr(farFd_, TCSANOW, &t);
  }
  void TearDown() override {
    if (farFd_ >= 0) close(farFd_);
    StopSocat();
    fs::remove_all(dir_);
  }
  void StopSocat() {
    if (socat_ <= 0) return;
    // socat can miss a SIGTERM that comes while it is still starting.
    kill(socat_, SIGTERM);
    const uint64_t deadline = MonotonicMs() + 500;
    while (waitpid(socat_, nullptr, WNOHANG) == 0) {
      if (MonotonicMs() >= deadline) {
        kill(socat_, SIGKILL);
        waitpid(socat_, nullptr, 0);
        break;
      }
      usleep(2000);
    }
    socat_ = -1;
  }
  void FarWrite(const Bytes& b) {
    ASSERT_EQ(write(farFd_, b.data(), b.size()), static_cast<ssize_t>(b.size()));
  }

  fs::path dir_;
  std::string near_, far_;
  pid_t socat_ = -1;
  int farFd_ = -1;
};

TEST_F(PtyPair, BytesBothWaysWithEightBits) {
  PortOpen o = OpenPortTarget(near_);
  ASSERT_TRUE(o.port) << static_cast<int>(o.error);
  SerialPort& port = *o.port;
  ASSERT_TRUE(port.Configure(LineSettings{9600, 8, Parity::None, 1, false, false}));
  EXPECT_FALSE(port.masks_to_7_bits());
  FarWrite({0x41, 0xC1, 0xFF, 0x00});
  EXPECT_EQ(ReadPort(port, 4), (Bytes{0x41, 0xC1, 0xFF, 0x00}));
  const Bytes out = {0x13, 0x48, 0xE9};
  EXPECT_EQ(port.Write(out.data(), 3), 3);
  EXPECT_EQ(ReadFd(farFd_, 3), out);
  // No modem lines on a pseudo-terminal: the signals succeed and do nothing.
  EXPECT_TRUE(port.SetBreak(true));
  EXPECT_TRUE(port.SetBreak(false));
  EXPECT_TRUE(port.SetDtr(false));
  EXPECT_TRUE(port.SetDtr(true));
  EXPECT_TRUE(port.CarrierPresent());
  const CommStatus s = port.Status();
  EXPECT_EQ(s.errors, 0);
  EXPECT_EQ(s.inQueue, 0u);
}

TEST_F(PtyPair, FarEndXoffHoldsTheOutputUntilXon) {
  PortOpen o = OpenPortTarget(near_);
  ASSERT_TRUE(o.port);
  SerialPort& port = *o.port;
  ASSERT_TRUE(port.Configure(LineSettings{9600, 8, Parity::None, 1, false, true}));
  FarWrite({0x41, 0x13, 0x42});
  EXPECT_EQ(ReadPort(port, 2), (Bytes{0x41, 0x42}));  // the XOFF is the driver's
  const Bytes out = {0x31, 0x32, 0x33};
  EXPECT_EQ(port.Write(out.data(), 3), 3);
  EXPECT_EQ(port.Status().outQueue, 3u);  // held, and counted as queued
  pollfd p{farFd_, POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 100), 0);
  FarWrite({0x11, 0x43});
  EXPECT_EQ(ReadPort(port, 1), (Bytes{0x43}));
  EXPECT_EQ(ReadFd(farFd_, 3), out);
  EXPECT_EQ(port.Status().outQueue, 0u);
  // Without XON/XOFF both are data like any other byte.
  ASSERT_TRUE(port.Configure(LineSettings{9600, 8, Parity::None, 1, false, false}));
  FarWrite({0x13, 0x11});
  EXPECT_EQ(ReadPort(port, 2), (Bytes{0x13, 0x11}));
}

TEST_F(PtyPair, SevenDataBitsAreAppliedByTheDriver) {
  PortOpen o = OpenPortTarget(near_);
  ASSERT_TRUE(o.port);
  SerialPort& port = *o.port;
  ASSERT_TRUE(port.Configure(LineSettings{1200, 7, Parity::Even, 1, false, false}));
  EXPECT_TRUE(port.masks_to_7_bits());
  FarWrite({0xC1, 0xFF, 0x13});
  EXPECT_EQ(ReadPort(port, 3), (Bytes{0x41, 0x7F, 0x13}));
  const Bytes out = {0xC1, 0x80};
  port.Write(out.data(), 2);
  EXPECT_EQ(ReadFd(farFd_, 2), (Bytes{0x41, 0x00}));
  // The speeds without a termios constant are accepted too.
  for (uint32_t baud : {56000u, 128000u, 256000u, 75u})
    EXPECT_TRUE(port.Configure(LineSettings{baud, 7, Parity::Even, 1, false, false})) << baud;
  EXPECT_FALSE(port.Configure(LineSettings{1200, 6, Parity::Even, 1, false, false}));
}

TEST_F(PtyPair, OutputHeldByAnXoffGoesOnWhenResumed) {
  PortOpen o = OpenPortTarget(near_);
  ASSERT_TRUE(o.port);
  SerialPort& port = *o.port;
  ASSERT_TRUE(port.Configure(LineSettings{9600, 8, Parity::None, 1, false, true}));
  FarWrite({0x13});
  // The XOFF is the driver's: nothing is received, and the output stops.
  usleep(100000);
  EXPECT_EQ(port.Status().inQueue, 0u);
  const Bytes out = {0x41, 0x42, 0x43};
  ASSERT_EQ(port.Write(out.data(), 3), 3);
  pollfd p{farFd_, POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 200), 0);
  port.ResumeOutput();
  port.Status();  // writes what waited
  EXPECT_EQ(ReadFd(farFd_, 3), out);
}

TEST_F(PtyPair, FarEndThatGoesAwayIsReportedOnceAndNeverSpins) {
  PortOpen o = OpenPortTarget(near_);
  ASSERT_TRUE(o.port);
  SerialPort& port = *o.port;
  ASSERT_TRUE(port.Configure(LineSettings{9600, 8, Parity::None, 1, false, false}));
  FarWrite({'b', 'y', 'e'});
  const uint64_t settle = MonotonicMs() + 2000;
  while (port.BytesWaiting() < 3 && MonotonicMs() < settle) usleep(1000);
  close(farFd_);
  farFd_ = -1;
  StopSocat();
  uint16_t errors = 0;
  int reports = 0;
  const uint64_t deadline = MonotonicMs() + 2000;
  while (!port.lost() && MonotonicMs() < deadline) {
    if (port.Status().errors & comm_error::Io) ++reports;
    usleep(1000);
  }
  ASSERT_TRUE(port.lost());
  for (int i = 0; i < 5; ++i) {
    const CommStatus s = port.Status();
    if (s.errors & comm_error::Io) ++reports;
    errors |= static_cast<uint16_t>(s.errors & ~comm_error::Io);
  }
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(port.notify_fd(), -1);
  MessageQueue q;  // nothing left to wake a loop with
  const Hwnd w = q.CreateWindow([](Hwnd, uint16_t, uint16_t, uint32_t) -> LResult { return 0; });
  EXPECT_FALSE(q.NotifyReadable(port.notify_fd(), w, wm::User));
  EXPECT_EQ(ReadPort(port, 3), (Bytes{'b', 'y', 'e'}));  // what came before is kept
  const uint8_t b = 'x';
  EXPECT_EQ(port.Write(&b, 1), -1);
  EXPECT_FALSE(port.CarrierPresent());
}

TEST_F(PtyPair, ReceivedDataWakesTheMessageLoop) {
  PortOpen o = OpenPortTarget(near_);
  ASSERT_TRUE(o.port);
  SerialPort& port = *o.port;
  MessageQueue q;
  int woken = 0;
  const Hwnd w = q.CreateWindow([&](Hwnd, uint16_t msg, uint16_t, uint32_t) {
    if (msg == wm::User) ++woken;
    return 0;
  });
  ASSERT_TRUE(q.NotifyReadable(port.notify_fd(), w, wm::User));
  ASSERT_TRUE(q.SetTimer(w, 1, 5000));  // only a bound: the data must come first
  FarWrite({'z'});
  Message m;
  ASSERT_TRUE(q.GetMessage(m));
  EXPECT_EQ(m.message, wm::User);
  q.DispatchMessage(m);
  EXPECT_EQ(woken, 1);
  EXPECT_EQ(ReadPort(port, 1), (Bytes{'z'}));
}

// A TCP listener of the test plays the far end of tcp: and telnet: lines.
class TcpPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(listener_, 1), 0);
    socklen_t len = sizeof a;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  void TearDown() override {
    if (peer_ >= 0) close(peer_);
    close(listener_);
  }
  std::unique_ptr<SerialPort> Connect(const std::string& scheme) {
    PortOpen o = OpenPortTarget(scheme + ":127.0.0.1:" + std::to_string(port_));
    EXPECT_TRUE(o.port) << static_cast<int>(o.error);
    peer_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    EXPECT_GE(peer_, 0);
    return std::move(o.port);
  }
  void PeerWrite(const Bytes& b) {
    ASSERT_EQ(write(peer_, b.data(), b.size()), static_cast<ssize_t>(b.size()));
  }
  void Reset() {
    linger l{1, 0};  // close with a reset, not an orderly end
    setsockopt(peer_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    close(peer_);
    peer_ = -1;
  }

  int listener_ = -1;
  int peer_ = -1;
  int port_ = 0;
};

TEST_F(TcpPeer, RawLineCarriesEveryByte) {
  auto port = Connect("tcp");
  ASSERT_TRUE(port);
  ASSERT_TRUE(port->Configure(LineSettings{9600, 8, Parity::None, 1, false, false}));
  PeerWrite({0xFF, 0xFB, 0x01, 0x80});
  EXPECT_EQ(ReadPort(*port, 4), (Bytes{0xFF, 0xFB, 0x01, 0x80}));
  const Bytes out = {0xFF, 0x00, 0x0D};
  EXPECT_EQ(port->Write(out.data(), 3), 3);
  EXPECT_EQ(ReadFd(peer_, 3), out);
  EXPECT_TRUE(port->CarrierPresent());
  EXPECT_TRUE(port->SetBreak(true));
  // Seven data bits: the parity bit a service sends is stripped.
  ASSERT_TRUE(port->Configure(LineSettings{1200, 7, Parity::Even, 1, false, false}));
  PeerWrite({0xC1, 0x13});
  EXPECT_EQ(ReadPort(*port, 2), (Bytes{0x41, 0x13}));
  port->Write(out.data(), 1);
  EXPECT_EQ(ReadFd(peer_, 1), (Bytes{0x7F}));
}

TEST_F(TcpPeer, TelnetNegotiatesAndStrips) {
  auto port = Connect("telnet");
  ASSERT_TRUE(port);
  ASSERT_TRUE(port->Configure(LineSettings{9600, 8, Parity::None, 1, false, false}));
  EXPECT_EQ(ReadFd(peer_, 12), (Bytes{255, 251, 0, 255, 253, 0, 255, 251, 3, 255, 253, 3}));
  PeerWrite({255, 253, 0,   255, 251, 0,   255, 253, 1,   255, 251, 31,
             'A', 255, 255, 'B', 255, 250, 24,  1,   255, 240, 'C'});
  EXPECT_EQ(ReadPort(*port, 4), (Bytes{'A', 0xFF, 'B', 'C'}));
  EXPECT_EQ(ReadFd(peer_, 6), (Bytes{255, 252, 1, 255, 254, 31}));  // echo and window size refused
  const Bytes out = {0xFF, 'x', 0x0D};
  port->Write(out.data(), 3);
  EXPECT_EQ(ReadFd(peer_, 4), (Bytes{0xFF, 0xFF, 'x', 0x0D}));
}

// A peer that repeats a request it is refused and never reads: the answers
// stay within the bound that ordinary writes have.
TEST_F(TcpPeer, RefusalsToAPeerThatDoesNotReadStayBounded) {
  auto port = Connect("telnet");
  ASSERT_TRUE(port);
  const int peer = peer_;
  std::thread flood([peer] {
    Bytes chunk;
    for (int i = 0; i < 20000; ++i) chunk.insert(chunk.end(), {255, 253, 24});
    for (int i = 0; i < 500; ++i)  // 30 MB of requests
      if (send(peer, chunk.data(), chunk.size(), MSG_NOSIGNAL) !=
          static_cast<ssize_t>(chunk.size()))
        return;
  });
  std::atomic<bool> done = false;
  std::thread joiner([&] {
    flood.join();
    done = true;
  });
  uint32_t most = 0;
  const uint64_t deadline = MonotonicMs() + 60000;
  while (!done && MonotonicMs() < deadline) {
    most = std::max(most, port->Status().outQueue);
    usleep(200);
  }
  for (int i = 0; i < 10; ++i) most = std::max(most, port->Status().outQueue);
  if (!done) shutdown(peer, SHUT_RDWR);
  joiner.join();
  EXPECT_TRUE(done);
  EXPECT_FALSE(port->lost());
  // The kernel holds some of it too; without the bound the queue grows to 30 MB.
  EXPECT_LT(most, 8u << 20);
}

TEST_F(TcpPeer, ResetConnectionIsLostOnce) {
  auto port = Connect("telnet");
  ASSERT_TRUE(port);
  Reset();
  int reports = 0;
  const uint64_t deadline = MonotonicMs() + 2000;
  while (!port->lost() && MonotonicMs() < deadline) {
    const uint8_t b = 'a';
    port->Write(&b, 1);  // writing into a reset connection must not raise SIGPIPE
    if (port->Status().errors & comm_error::Io) ++reports;
    usleep(1000);
  }
  ASSERT_TRUE(port->lost());
  if (port->Status().errors & comm_error::Io) ++reports;
  if (port->Status().errors & comm_error::Io) ++reports;
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(port->CarrierPresent());
  EXPECT_EQ(port->notify_fd(), -1);
}

TEST(SerialOpen, FailuresSayWhy) {
  const std::string file = std::string(CORVIL_TEST_TMP) + "/not-a-device";
  std::ofstream(file) << "x";
  struct Case {
    std::string target;
    PortError error;
  } cases[] = {
      {"/dev/corvil-no-such-device", PortError::NotFound},
      {file, PortError::NotATerminal},
      {"/dev/null", PortError::NotATerminal},
      {"tcp:nohostport", PortError::BadAddress},
      {"tcp:127.0.0.1:notaport", PortError::BadAddress},
      {"telnet::23", PortError::BadAddress},
      {"tcp:127.0.0.1:1", PortError::ConnectFailed},
  };
  for (const Case& c : cases) {
    PortOpen o = OpenPortTarget(c.target);
    EXPECT_FALSE(o.port) << c.target;
    EXPECT_EQ(o.error, c.error) << c.target;
  }
}

TEST(PortNames, ComNumbers) {
  struct Case {
    const char* name;
    int number;
  } cases[] = {{"COM1", 1}, {"COM2:", 2}, {"com12", 12},    {"COM", 0},    {"COM0", 0},
               {"COMX", 0}, {"LPT1", 0},  {"COM1:9600", 0}, {"COM9999", 0}};
  for (const Case& c : cases) EXPECT_EQ(ParsePortName(c.name), c.number) << c.name;
}

TEST(PortNames, WithoutAReaderTheFirstFourAreTheSerialDevices) {
  SetPortTableReader(nullptr);
  EXPECT_EQ(PortTarget(1), "/dev/ttyS0");
  EXPECT_EQ(PortTarget(4), "/dev/ttyS3");
  EXPECT_EQ(PortTarget(5), "");
  EXPECT_EQ(HighestPortNumber(), 4);
}

TEST(PortNames, ReaderCanBeReplaced) {
  SetPortTableReader([] {
    PortTable t;
    t.hasSection = true;
    t.targets[3] = "/dev/corvil-test";
    return t;
  });
  EXPECT_EQ(PortTarget(3), "/dev/corvil-test");
  EXPECT_EQ(HighestPortNumber(), 3);
  EXPECT_EQ(OpenSerialPort("COM3").error, PortError::NotFound);
  SetPortTableReader(nullptr);
}

}  // namespace
}  // namespace corvil::platform
