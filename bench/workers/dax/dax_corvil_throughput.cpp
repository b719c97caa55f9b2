// A DAX transfer of a random file through the corvil program itself (host
// and cviltrns), on an 8-bit and on a 7-bit line, with packets of 3072
// bytes, beside its limit on this rig: the same packet lines and replies
// written and answered by plain programs through the same kind of pty pair.
// DAX waits for a reply after every packet, so that is the time the line
// and the turnarounds cost. Then the ZModem figure of the same run.
//   dax_corvil_throughput [runs] [bytes]
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness.h"
#include "tools/dax-peer/dax_peer.h"
#include "workers/dax/crc.h"
#include "workers/dax/packet.h"

namespace fs = std::filesystem;
namespace e2e = corvil::e2e;
namespace daxpeer = corvil::daxpeer;
namespace dax = corvil::dax;

namespace {

constexpr std::size_t kPacket = dax::kMaxPacketSize;

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool LogHas(const fs::path& log, const std::string& text) {
  return e2e::ReadAll(log).find(text) != std::string::npos;
}

bool WaitLog(const fs::path& log, const std::string& text, double seconds) {
  for (const double end = Now() + seconds; !LogHas(log, text);
       std::this_thread::sleep_for(std::chrono::milliseconds(1)))
    if (Now() >= end) return false;
  return true;
}

void Settings(const fs::path& dir, const std::string& port, bool sevenBit) {
  std::string ini = e2e::IniWithWorkDir(port, dir / "down");
  if (sevenBit) ini.replace(ini.find("9600,N,8,1"), 10, "9600,E,7,1");
  e2e::WriteAll(dir / "home" / "CORVIL.INI", ini);
}

int OpenRaw(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
  termios t{};
  if (fd >= 0 && tcgetattr(fd, &t) == 0) {
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
  }
  return fd;
}

daxpeer::SendOptions Sending(const std::string& data, bool sevenBit) {
  daxpeer::SendOptions o;
  o.data = data;
  o.eightBit = !sevenBit;
  o.packetSize = kPacket;
  return o;
}

// The server sends, corvil receives: from the start marker to the "#H".
double CorvilDownload(const std::string& data, bool sevenBit) {
  const fs::path dir = e2e::FreshDir(sevenBit ? "daxbench-down7" : "daxbench-down8");
  e2e::PtyPair line(dir);
  if (!line.ok()) return -1;
  Settings(dir, line.near_path(), sevenBit);
  e2e::Corvil corvil(
      dir, std::string(e2e::kStartOnDefaultEntry) + "wait 0.5\nwait 3\nwait-idle 60\nquit\n");
  if (!WaitLog(dir / "run.log", "step 3", 20)) return -1;
  daxpeer::PeerLine far(line.far_fd());
  const double start = Now();
  const daxpeer::SendReport r = daxpeer::SendFile(far, Sending(data, sevenBit));
  const double s = Now() - start;
  corvil.Wait(60);
  return r.end == "#H" && e2e::ReadAll(dir / "down" / "DATA.BIN") == data ? s : -1;
}

// The same lines answered by a plain program that only reads them.
double PlainDownload(const std::string& data, bool sevenBit) {
  const fs::path dir = e2e::FreshDir("daxbench-plain-down");
  e2e::PtyPair line(dir);
  if (!line.ok()) return -1;
  const int near = OpenRaw(line.near_path());
  std::thread answerer([near] {
    daxpeer::PeerLine l(near);
    std::string text;
    while (l.ReadLine(text, 10000) && (text.empty() || text[0] < '0' || text[0] > '9')) {
    }
    const std::string accept = dax::FormatAcceptance(6, 0);
    l.Write(accept + "\r");
    while (l.ReadLine(text, 10000)) {
      if (text == "@@!@@") {
        l.Write("#H\r");
        return;
      }
      l.Write("!H\r");
    }
  });
  daxpeer::PeerLine far(line.far_fd());
  const double start = Now();
  const daxpeer::SendReport r = daxpeer::SendFile(far, Sending(data, sevenBit));
  const double s = Now() - start;
  answerer.join();
  close(near);
  return r.end == "#H" ? s : -1;
}

// corvil sends the file chosen from the menu: from the worker's start to
// the end marker at the server.
double CorvilUpload(const std::string& data, bool sevenBit) {
  const fs::path dir = e2e::FreshDir(sevenBit ? "daxbench-up7" : "daxbench-up8");
  e2e::PtyPair line(dir);
  if (!line.ok()) return -1;
  Settings(dir, line.near_path(), sevenBit);
  e2e::WriteAll(dir / "data.bin", data);
  e2e::Corvil corvil(dir, std::string(e2e::kStartOnDefaultEntry) +
                              "command 330\ncommand 108\nfile-dialog \"" +
                              (dir / "data.bin").string() + "\"\nwait 1\nwait-idle 60\nquit\n");
  if (!WaitLog(dir / "run.log", "transfer send 330: started", 20)) return -1;
  daxpeer::PeerLine far(line.far_fd());
  const double start = Now();
  const daxpeer::ReceiveReport r = daxpeer::ReceiveFile(far, daxpeer::ReceiveOptions{});
  const double s = Now() - start;
  corvil.Wait(60);
  return r.complete && r.data == data ? s : -1;
}

// The same packet lines written by a plain program that built them before.
double PlainUpload(const std::string& data, bool sevenBit) {
  const fs::path dir = e2e::FreshDir("daxbench-plain-up");
  e2e::PtyPair line(dir);
  if (!line.ok()) return -1;
  std::vector<std::string> packets;
  for (std::size_t at = 0;; at += kPacket) {
    const std::size_t n = std::min(kPacket, data.size() - std::min(at, data.size()));
    packets.push_back(dax::BuildDataPacket(reinterpret_cast<const std::uint8_t*>(data.data()) + at,
                                           n, 6, !sevenBit) +
                      "\r");
    if (n < kPacket) break;
  }
  const std::string header =
      dax::FormatHeader(static_cast<long>(data.size()), "data.bin", 0, 6, 0, !sevenBit);
  const int near = OpenRaw(line.near_path());
  std::thread sender([&] {
    daxpeer::PeerLine l(near);
    std::string reply;
    l.Write("\r@@!@@\r" + header + "\r");
    l.ReadLine(reply, 10000);
    for (const std::string& p : packets) {
      l.Write(p);
      l.ReadLine(reply, 10000);
    }
    l.Write("@@!@@\r");
    l.ReadLine(reply, 10000);
  });
  daxpeer::PeerLine far(line.far_fd());
  const double start = Now();
  const daxpeer::ReceiveReport r = daxpeer::ReceiveFile(far, daxpeer::ReceiveOptions{});
  const double s = Now() - start;
  sender.join();
  close(near);
  return r.complete && r.data == data ? s : -1;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
  const std::size_t size = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 5u << 20;
  const std::string data = e2e::RandomBytes(size, 42);
  std::printf("DAX, %zu random bytes, packets of %zu bytes, median of %d runs\n", size, kPacket,
              runs);
  struct Way {
    const char* name;
    double (*corvil)(const std::string&, bool);
    double (*plain)(const std::string&, bool);
  };
  const Way ways[] = {{"download", CorvilDownload, PlainDownload},
                      {"upload", CorvilUpload, PlainUpload}};
  for (const Way& w : ways) {
    for (const bool sevenBit : {false, true}) {
      std::vector<double> c, p;
      for (int r = 0; r < runs; ++r) {
        const double pc = w.plain(data, sevenBit), cc = w.corvil(data, sevenBit);
        if (pc < 0 || cc < 0) {
          std::fprintf(stderr, "%s %s: transfer failed\n", w.name, sevenBit ? "7-bit" : "8-bit");
          return 1;
        }
        p.push_back(pc);
        c.push_back(cc);
      }
      const double mc = Median(c), mp = Median(p);
      std::printf(
          "  %-8s %s line: corvil %7.3f s %6.2f MB/s; plain programs %7.3f s %6.2f MB/s; ratio "
          "%.2f\n",
          w.name, sevenBit ? "7-bit" : "8-bit", mc, size / mc / 1e6, mp, size / mp / 1e6, mc / mp);
    }
  }
  // ZModem through corvil in the same run, by its own benchmark beside this one.
  const fs::path zmodem = fs::path(argv[0]).parent_path() / "xyzmodem_corvil_throughput";
  if (fs::exists(zmodem)) {
    std::fflush(stdout);
    const std::string command =
        zmodem.string() + " " + std::to_string(runs) + " " + std::to_string(size);
    return std::system(command.c_str()) == 0 ? 0 : 1;
  }
  return 0;
}
