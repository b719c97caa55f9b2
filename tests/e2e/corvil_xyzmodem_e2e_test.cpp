// XModem, YModem and ZModem through the real corvil, driven by its script,
// against lrzsz behind socat on the far end of a pty pair: every variant of
// the protocol menu in both directions, files compared byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "resources/ids.h"
#include "tests/e2e/harness.h"
#include "tests/workers/xyzmodem/peer.h"
#include "tests/workers/xyzmodem/relay.h"

namespace corvil::e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using corvil::testing::Damage;
using corvil::testing::Peer;
using corvil::testing::Relay;
using corvil::testing::difference;
using corvil::testing::randomBytes;

bool WaitForText(const fs::path& path, const std::string& text, double seconds) {
  const auto start = Clock::now();
  while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
    if (ReadAll(path).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// What lrzsz's and our XModem store: the data, then the filler of the last
// block (128 or 1024 bytes).
std::string PaddedDifference(const std::string& got, const std::string& want) {
  if (got.size() < want.size() || got.size() % 128 != 0 || got.size() - want.size() >= 1024)
    return "got " + std::to_string(got.size()) + " bytes for " + std::to_string(want.size());
  if (const std::string d = difference(got.substr(0, want.size()), want); !d.empty()) return d;
  if (got.find_first_not_of('\x1A', want.size()) != std::string::npos) return "filler is not SUB";
  return "";
}

bool IsXModem(int protocol) { return protocol <= cmd::ProtoXModem1K; }

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

struct File {
  std::string name;   // on the far end, or as chosen for an upload
  size_t size;
  std::string local;  // the name corvil stores a download under
};

struct Case {
  const char* label;
  int protocol;
  bool download;
  std::string peer;  // the lrzsz command, the files' names appended for a sender
  std::vector<File> files;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

// One run: the settings, the work directory, the far end's directory, the
// script, and what the worker logged.
class RunDir {
 public:
  explicit RunDir(const std::string& name)
      : dir(FreshDir("xyz-" + name)), work(dir / "down"), far(dir / "far-end") {
    fs::create_directories(work);
    fs::create_directories(far);
  }
  // corvil's line: the pty pair's near end, or another path.
  void Settings(const std::string& port) {
    WriteAll(dir / "home" / "CORVIL.INI", IniFor(port) + "WorkDir=" + work.string() + "\n");
  }
  std::string Log() const { return ReadAll(dir / "run.log"); }
  std::string WorkerLog() const { return ReadAll(dir / "home" / "CORVIL.LOG"); }

  fs::path dir, work, far;
};

// The script steps that start the case's transfer, up to its end.
std::string TransferSteps(const Case& c, const fs::path& upload) {
  std::string s = std::string(kStartOnDefaultEntry);
  if (c.download && c.protocol == cmd::ProtoZModem)
    // A ZModem download starts by itself when the sender's header arrives.
    return s + "wait 0.5\nwait 3\nwait-idle 40\nquit\n";
  s += "command " + std::to_string(c.protocol) + "\n";
  if (c.download) {
    if (IsXModem(c.protocol))
      s += "worker cvilxyzm dialog 100 set 101 " + Quoted(c.files[0].name) + " press 1\n";
    s += "command 114\n";
  } else {
    s += "command 108\nfile-dialog " + Quoted(upload.string()) + "\n";
  }
  return s + "wait 1\nwait-idle 40\nquit\n";
}

// The run log line after which the far end may start.
std::string ReadyLine(const Case& c) {
  if (c.download && c.protocol == cmd::ProtoZModem) return "wait 0.5";
  return std::string("transfer ") + (c.download ? "receive " : "send ") +
         std::to_string(c.protocol) + ": started";
}

std::string PeerCommand(const Case& c) {
  std::string command = c.peer;
  if (c.download)
    for (const File& f : c.files) command += " " + Quoted(f.name);
  return command;
}

class CorvilXyzModem : public ::testing::TestWithParam<Case> {};

TEST_P(CorvilXyzModem, MovesTheFilesExactly) {
  const Case& c = GetParam();
  RunDir run(c.label);
  PtyPair line(run.dir);
  ASSERT_TRUE(line.ok());
  run.Settings(line.near_path());
  std::vector<std::string> data;
  for (size_t i = 0; i < c.files.size(); ++i) {
    data.push_back(randomBytes(c.files[i].size, static_cast<unsigned>(17 + i)));
    WriteAll((c.download ? run.far : run.dir) / c.files[i].name, data.back());
  }
  Corvil corvil(run.dir, TransferSteps(c, run.dir / c.files[0].name));
  ASSERT_TRUE(WaitForText(run.dir / "run.log", ReadyLine(c), 10)) << run.Log();
  Peer peer(run.far.string(), PeerCommand(c), "GOPEN:" + (run.dir / "far").string() + ",raw,echo=0");
  const Outcome o = corvil.Wait(60);
  int status = -1;
  EXPECT_TRUE(peer.waitExit(10000, &status)) << peer.errors();
  EXPECT_EQ(status, 0) << peer.errors();
  const std::string log = run.Log();
  EXPECT_EQ(o.status, 0) << log;
  EXPECT_NE(log.find("transfer ended"), std::string::npos) << log;
  const std::string worker = run.WorkerLog();
  EXPECT_NE(worker.find("Normally terminated at "), std::string::npos) << worker;
  for (size_t i = 0; i < c.files.size(); ++i) {
    const File& f = c.files[i];
    const fs::path at = c.download ? run.work / f.local : run.far / f.name;
    const std::string got = ReadAll(at);
    EXPECT_TRUE(fs::exists(at)) << at << "\n" << worker;
    if (IsXModem(c.protocol))
      EXPECT_EQ(PaddedDifference(got, data[i]), "") << at << "\n" << worker;
    else
      EXPECT_EQ(difference(got, data[i]), "") << at << "\n" << worker;
  }
}

const File kSmall = {"data.bin", 5000, "DATA.BIN"};
const File kLarge = {"large.bin", 64 * 1024 + 300, "LARGE.BIN"};

const Case kCases[] = {
    // Received with "Réception de fichier", the XModem file named in dialog 100.
    {"XModemDownload", cmd::ProtoXModem, true, "sx -q", {{"Paquet.bin", 5000, "PAQUET.BIN"}}},
    {"XModemCrcDownload", cmd::ProtoXModemCrc, true, "sx -q", {{"crc.bin", 3000, "CRC.BIN"}}},
    {"XModem1KDownload", cmd::ProtoXModem1K, true, "sx -k -q", {{"grand.bin", 64 * 1024 + 300, "GRAND.BIN"}}},
    {"YModemDownload", cmd::ProtoYModem, true, "sb -q", {kSmall}},
    {"YModemGDownload", cmd::ProtoYModemG, true, "sb -q", {kLarge}},
    {"ZModemDownload", cmd::ProtoZModem, true, "sz -q", {kLarge}},
    // Sent with "Envoi de fichier", the file chosen in the chooser; rx names
    // the XModem file itself.
    {"XModemUpload", cmd::ProtoXModem, false, "rx -q data.bin", {kSmall}},
    {"XModemCrcUpload", cmd::ProtoXModemCrc, false, "rx -c -q data.bin", {kSmall}},
    {"XModem1KUpload", cmd::ProtoXModem1K, false, "rx -c -q large.bin", {kLarge}},
    {"YModemUpload", cmd::ProtoYModem, false, "rb -q -y", {kSmall}},
    // rb has no streaming mode: it asks with "C" and gets acknowledged blocks.
    {"YModemGUpload", cmd::ProtoYModemG, false, "rb -q -y", {kSmall}},
    {"ZModemUpload", cmd::ProtoZModem, false, "rz -q -y", {kLarge}},
    // Batches, empty files, names with spaces and accents.
    {"YModemBatchOfThree", cmd::ProtoYModem, true, "sb -q",
     {{"un.txt", 1000, "UN.TXT"}, {"deux.dat", 4096, "DEUX.DAT"}, {"trois", 2500, "TROIS"}}},
    {"ZModemBatchOfThree", cmd::ProtoZModem, true, "sz -q",
     {{"un.txt", 1000, "UN.TXT"}, {"deux.dat", 4096, "DEUX.DAT"}, {"trois", 2500, "TROIS"}}},
    {"YModemEmptyDownload", cmd::ProtoYModem, true, "sb -q", {{"vide.bin", 0, "VIDE.BIN"}}},
    {"ZModemEmptyDownload", cmd::ProtoZModem, true, "sz -q", {{"vide.bin", 0, "VIDE.BIN"}}},
    {"YModemEmptyUpload", cmd::ProtoYModem, false, "rb -q -y", {{"vide.bin", 0, ""}}},
    {"ZModemEmptyUpload", cmd::ProtoZModem, false, "rz -q -y", {{"vide.bin", 0, ""}}},
    {"YModemAccentedDownload", cmd::ProtoYModem, true, "sb -q",
     {{"Relevé de compte.txt", 3000, "RELEV__D.TXT"}}},
    {"ZModemAccentedDownload", cmd::ProtoZModem, true, "sz -q",
     {{"Relevé de compte.txt", 3000, "RELEV__D.TXT"}}},
    {"YModemAccentedUpload", cmd::ProtoYModem, false, "rb -q -y", {{"Relevé de compte.txt", 3000, ""}}},
    {"ZModemAccentedUpload", cmd::ProtoZModem, false, "rz -q -y", {{"Relevé de compte.txt", 3000, ""}}},
};

INSTANTIATE_TEST_SUITE_P(Lrzsz, CorvilXyzModem, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace corvil::e2e
