// XModem, YModem and ZModem through the real corvil, driven by its script,
// against lrzsz behind socat on the far end of a pty pair: every variant of
// the protocol menu in both directions, files compared byte for byte.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "resources/ids.h"
#include "tests/e2e/harness.h"
#include "tests/workers/xyzmodem/peer.h"
#include "tests/workers/xyzmodem/relay.h"

namespace corvil::e2e {
namespace {

namespace fs = std::filesystem;
using corvil::testing::Damage;
using corvil::testing::difference;
using corvil::testing::Peer;
using corvil::testing::randomBytes;
using corvil::testing::Relay;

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

// The protocol's name in the progress dialog's caption and the worker's log.
std::string ProtocolName(int protocol) {
  if (IsXModem(protocol)) return "XModem";
  return protocol == cmd::ProtoZModem ? "ZModem" : "YModem";
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

struct File {
  std::string name;  // on the far end, or as chosen for an upload
  size_t size;
  std::string local;  // the name corvil stores a download under
};

struct Case {
  const char* label;
  int protocol;
  bool download;
  std::string peer;  // the lrzsz command, the files' names appended for a sender
  std::vector<File> files;
  bool fromMenu = false;  // a ZModem download started with "Réception de fichier"
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

// One run's folder: the settings, the work directory, the far end's
// directory, and the logs of corvil and of its worker.
class RunDir : public LineRun {
 public:
  explicit RunDir(const std::string& name) : LineRun("xyz-" + name), far(dir / "far-end") {
    fs::create_directories(work);
    fs::create_directories(far);
  }
  // corvil's line: the pty pair's near end, or another path.
  void Settings(const std::string& port) const { LineRun::Settings(IniWithWorkDir(port, work)); }

  const fs::path far;
};

// The script steps that start the case's transfer, up to its end.
// `idle`: how long the transfer may take, in seconds.
std::string TransferSteps(const Case& c, const fs::path& upload, int idle = 40) {
  const std::string end = "wait-idle " + std::to_string(idle) + "\nquit\n";
  std::string s = std::string(kStartOnDefaultEntry);
  if (c.download && c.protocol == cmd::ProtoZModem && !c.fromMenu)
    // A ZModem download starts by itself when the sender's header arrives.
    return s + "wait 0.5\nwait 3\n" + end;
  s += "command " + std::to_string(c.protocol) + "\n";
  if (c.download) {
    if (IsXModem(c.protocol))
      s += "worker cvilxyzm dialog 100 set 101 " + Quoted(c.files[0].name) + " press 1\n";
    s += "command 114\n";
  } else {
    s += "command 108\nfile-dialog " + Quoted(upload.string()) + "\n";
  }
  return s + "wait 1\n" + end;
}

// The run log line after which the far end may start.
std::string ReadyLine(const Case& c) {
  if (c.download && c.protocol == cmd::ProtoZModem && !c.fromMenu) return "wait 0.5";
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
  ASSERT_TRUE(run.ok());
  run.Settings(run.line.near_path());
  std::vector<std::string> data;
  for (size_t i = 0; i < c.files.size(); ++i) {
    data.push_back(randomBytes(c.files[i].size, static_cast<unsigned>(17 + i)));
    WriteAll((c.download ? run.far : run.dir) / c.files[i].name, data.back());
  }
  run.Start(TransferSteps(c, run.dir / c.files[0].name));
  ASSERT_TRUE(WaitForText(run.dir / "run.log", ReadyLine(c), 10)) << run.Log();
  Peer peer(run.far.string(), PeerCommand(c),
            "GOPEN:" + (run.dir / "far").string() + ",raw,echo=0");
  const Outcome o = run.Wait(60);
  int status = -1;
  EXPECT_TRUE(peer.waitExit(10000, &status)) << peer.errors();
  EXPECT_EQ(status, 0) << peer.errors();
  const std::string log = run.Log();
  EXPECT_EQ(o.status, 0) << log;
  EXPECT_NE(log.find("transfer ended"), std::string::npos) << log;
  const std::string name = ProtocolName(c.protocol);
  EXPECT_NE(log.find(c.download ? "transfer dialog 17: " + name + " : Réception de fichier"
                                : "transfer dialog 18: " + name + " : Envoi de fichier"),
            std::string::npos)
      << log;
  const std::string worker = run.WorkerLog();
  EXPECT_EQ(worker.rfind((c.download ? "Download " : "Upload ") + name + " started at ", 0), 0u)
      << worker;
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

// The worker killed in the middle of a download: the far end is cancelled
// (sz ends at once instead of waiting a minute), the log's entry is ended,
// the rest of the stream is not drawn, and the user is told.
TEST(CorvilXyzKilledWorker, TheFarEndIsCancelledAndTheUserTold) {
  RunDir run("killed-worker");
  ASSERT_TRUE(run.ok());
  run.Settings(run.line.near_path());
  Damage paced;
  paced.bytesPerSecond = 100000;
  Relay relay(run.dir / "far", Damage{}, paced, 1);
  ASSERT_TRUE(relay.ok());
  const File file = {"long.bin", 2 * 1024 * 1024, "LONG.BIN"};
  WriteAll(run.far / file.name, randomBytes(file.size, 8));
  const Case c = {"killed", cmd::ProtoZModem, true, "sz -q", {file}};
  std::string steps = TransferSteps(c, {});
  steps.replace(steps.find("wait-idle 40\n"), 13, "message-box ok\nwait-idle 20\n");
  run.Start(steps);
  ASSERT_TRUE(WaitForText(run.dir / "run.log", ReadyLine(c), 10)) << run.Log();
  Peer peer(run.far.string(), PeerCommand(c), "GOPEN:" + relay.enginePath() + ",raw,echo=0");
  ASSERT_TRUE(WaitForText(run.dir / "run.log", "transfer dialog 17", 10)) << run.Log();
  std::this_thread::sleep_for(std::chrono::seconds(1));  // well into the file
  const std::vector<pid_t> workers = run.Children();
  ASSERT_EQ(workers.size(), 1u);
  ASSERT_EQ(kill(workers[0], SIGKILL), 0);
  EXPECT_TRUE(peer.waitExit(10000)) << peer.errors();
  EXPECT_EQ(run.Wait(40).status, 0) << run.Log();
  const std::string log = run.Log();
  EXPECT_NE(log.find("message-box: Le transfert a \xC3\xA9t\xC3\xA9 interrompu"), std::string::npos)
      << log;
  EXPECT_EQ(log.find("beep"), std::string::npos) << log;  // no garbage drawn with its bells
  const std::string worker = run.WorkerLog();
  EXPECT_NE(worker.find("Abnormally terminated at "), std::string::npos) << worker;
}

const File kSmall = {"data.bin", 5000, "DATA.BIN"};
const File kLarge = {"large.bin", 64 * 1024 + 300, "LARGE.BIN"};

// A transfer log that cannot be written (a FIFO in its place, which must not
// hold the worker, or a folder) is told once; the transfer goes on.
TEST(CorvilXyzLog, ATransferLogThatCannotBeWrittenIsToldAndTheTransferGoesOn) {
  for (const bool fifo : {true, false}) {
    RunDir run(fifo ? "log-fifo" : "log-folder");
    ASSERT_TRUE(run.ok());
    run.Settings(run.line.near_path());
    const fs::path log = run.dir / "home" / "CORVIL.LOG";
    if (fifo)
      ASSERT_EQ(mkfifo(log.c_str(), 0600), 0);
    else
      fs::create_directories(log);
    // Paced, so that the progress dialog is still there to be read.
    Damage paced;
    paced.bytesPerSecond = 100000;
    Relay relay(run.dir / "far", Damage{}, paced, 1);
    ASSERT_TRUE(relay.ok());
    const File file = {"journal.bin", 500000, "JOURNAL.BIN"};
    const std::string data = randomBytes(file.size, 5);
    WriteAll(run.far / file.name, data);
    const Case c = {"log", cmd::ProtoZModem, true, "sz -q", {file}};
    std::string steps = TransferSteps(c, {});
    steps.replace(steps.find("wait 3\n"), 7, "wait 1.5\ndump-dialog 17 dialog.txt\n");
    run.Start(steps);
    ASSERT_TRUE(WaitForText(run.dir / "run.log", ReadyLine(c), 10)) << run.Log();
    Peer peer(run.far.string(), PeerCommand(c), "GOPEN:" + relay.enginePath() + ",raw,echo=0");
    EXPECT_EQ(run.Wait(60).status, 0) << run.Log();
    EXPECT_TRUE(peer.waitExit(10000)) << peer.errors();
    const std::string said = run.Log();
    const size_t notice = said.find("transfer log cannot be written");
    EXPECT_NE(notice, std::string::npos) << said;
    EXPECT_EQ(said.find("transfer log cannot be written", notice + 1), std::string::npos) << said;
    EXPECT_NE(run.Read("dialog.txt")
                  .find("Le journal des transferts ne peut pas \xC3\xAAtre \xC3\xA9"
                        "crit."),
              std::string::npos)
        << run.Read("dialog.txt");
    EXPECT_EQ(difference(ReadAll(run.work / file.local), data), "");
  }
}

const Case kCases[] = {
    // Received with "Réception de fichier", the XModem file named in dialog 100.
    {"XModemDownload", cmd::ProtoXModem, true, "sx -q", {{"Paquet.bin", 5000, "PAQUET.BIN"}}},
    {"XModemCrcDownload", cmd::ProtoXModemCrc, true, "sx -q", {{"crc.bin", 3000, "CRC.BIN"}}},
    {"XModem1KDownload",
     cmd::ProtoXModem1K,
     true,
     "sx -k -q",
     {{"grand.bin", 64 * 1024 + 300, "GRAND.BIN"}}},
    {"YModemDownload", cmd::ProtoYModem, true, "sb -q", {kSmall}},
    {"YModemGDownload", cmd::ProtoYModemG, true, "sb -q", {kLarge}},
    // The receiver started first invites the sender with its ZRINIT.
    {"ZModemDownloadFromTheMenu", cmd::ProtoZModem, true, "sz -q", {kSmall}, true},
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
    {"YModemBatchOfThree",
     cmd::ProtoYModem,
     true,
     "sb -q",
     {{"un.txt", 1000, "UN.TXT"}, {"deux.dat", 4096, "DEUX.DAT"}, {"trois", 2500, "TROIS"}}},
    {"ZModemBatchOfThree",
     cmd::ProtoZModem,
     true,
     "sz -q",
     {{"un.txt", 1000, "UN.TXT"}, {"deux.dat", 4096, "DEUX.DAT"}, {"trois", 2500, "TROIS"}}},
    {"YModemEmptyDownload", cmd::ProtoYModem, true, "sb -q", {{"vide.bin", 0, "VIDE.BIN"}}},
    {"ZModemEmptyDownload", cmd::ProtoZModem, true, "sz -q", {{"vide.bin", 0, "VIDE.BIN"}}},
    {"YModemEmptyUpload", cmd::ProtoYModem, false, "rb -q -y", {{"vide.bin", 0, ""}}},
    {"ZModemEmptyUpload", cmd::ProtoZModem, false, "rz -q -y", {{"vide.bin", 0, ""}}},
    {"YModemAccentedDownload",
     cmd::ProtoYModem,
     true,
     "sb -q",
     {{"Relevé de compte.txt", 3000, "RELEV__D.TXT"}}},
    {"ZModemAccentedDownload",
     cmd::ProtoZModem,
     true,
     "sz -q",
     {{"Relevé de compte.txt", 3000, "RELEV__D.TXT"}}},
    {"YModemAccentedUpload",
     cmd::ProtoYModem,
     false,
     "rb -q -y",
     {{"Relevé de compte.txt", 3000, ""}}},
    {"ZModemAccentedUpload",
     cmd::ProtoZModem,
     false,
     "rz -q -y",
     {{"Relevé de compte.txt", 3000, ""}}},
    // A sender that names a path: the file still lands in the work directory.
    {"YModemPathDownload",
     cmd::ProtoYModem,
     true,
     "sb -q -f",
     {{"../dehors.bin", 2000, "DEHORS.BIN"}}},
    {"ZModemPathDownload",
     cmd::ProtoZModem,
     true,
     "sz -q -f",
     {{"../dehors.bin", 2000, "DEHORS.BIN"}}},
};

INSTANTIATE_TEST_SUITE_P(Lrzsz, CorvilXyzModem, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A download that finds part of its file in the work directory: ZModem
// resumes from the last whole 512 bytes it holds, or starts again when the
// local file is longer than the one announced.
struct Resume {
  const char* label;
  size_t local;   // bytes already in the work directory
  bool matching;  // the local bytes are the start of the file
  long seek;      // where the transfer restarts
};

void PrintTo(const Resume& r, std::ostream* os) { *os << r.label; }

class CorvilZmodemResume : public ::testing::TestWithParam<Resume> {};

TEST_P(CorvilZmodemResume, CompletesThePartialFile) {
  const Resume& r = GetParam();
  RunDir run(std::string("resume-") + r.label);
  ASSERT_TRUE(run.ok());
  run.Settings(run.line.near_path());
  const std::string data = randomBytes(20000, 23);
  WriteAll(run.far / "suite.bin", data);
  WriteAll(run.work / "SUITE.BIN", r.matching ? data.substr(0, r.local) : randomBytes(r.local, 29));
  const Case c = {r.label, cmd::ProtoZModem, true, "sz -q", {{"suite.bin", 20000, "SUITE.BIN"}}};
  run.Start(TransferSteps(c, {}));
  ASSERT_TRUE(WaitForText(run.dir / "run.log", ReadyLine(c), 10)) << run.Log();
  Peer peer(run.far.string(), PeerCommand(c),
            "GOPEN:" + (run.dir / "far").string() + ",raw,echo=0");
  EXPECT_EQ(run.Wait(60).status, 0) << run.Log();
  EXPECT_TRUE(peer.waitExit(10000)) << peer.errors();
  const std::string worker = run.WorkerLog();
  EXPECT_NE(worker.find("\tFile exists\r\n\tCurrent size : " + std::to_string(r.local) + "\r\n"),
            std::string::npos)
      << worker;
  EXPECT_NE(worker.find("\tSeek (ZRPOS) at " + std::to_string(r.seek) + "\r\n"), std::string::npos)
      << worker;
  EXPECT_NE(worker.find("Normally terminated at "), std::string::npos) << worker;
  EXPECT_EQ(difference(ReadAll(run.work / "SUITE.BIN"), data), "") << worker;
}

INSTANTIATE_TEST_SUITE_P(Lrzsz, CorvilZmodemResume,
                         ::testing::Values(Resume{"HalfThere", 5000, true, 4608},
                                           Resume{"LongerThanSent", 30000, false, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

// The entries of a folder and of its sub-folders, as paths relative to it.
std::set<std::string> Tree(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    names.insert(fs::relative(e.path(), dir).string());
  return names;
}

// A relay between corvil's pty pair and lrzsz damages what the sender
// sends: the file arrives exact, or the transfer ends cleanly with its log
// line, what was kept is the start of the file, and nothing is written
// anywhere but the work directory.
struct Damaged {
  const char* label;
  int protocol;
  bool download;
  const char* peer;
  size_t size;
  Damage damage;
};

void PrintTo(const Damaged& d, std::ostream* os) { *os << d.label; }

class CorvilDamagedLine : public ::testing::TestWithParam<std::tuple<Damaged, unsigned>> {};

TEST_P(CorvilDamagedLine, DeliversExactFilesOrFailsCleanly) {
  const auto& [d, seed] = GetParam();
  RunDir run(std::string("damaged-") + d.label + std::to_string(seed));
  ASSERT_TRUE(run.ok());
  run.Settings(run.line.near_path());
  const Damage none;
  // The relay's first side is corvil's, its second lrzsz's.
  Relay relay(run.dir / "far", d.download ? none : d.damage, d.download ? d.damage : none, seed);
  ASSERT_TRUE(relay.ok());
  const std::string data = randomBytes(d.size, seed);
  const File file = {"data.bin", data.size(), "DATA.BIN"};
  WriteAll((d.download ? run.far : run.dir) / file.name, data);
  const Case c = {d.label, d.protocol, d.download, d.peer, {file}};
  // lrzsz may give up on a damaged stream with no cancel that reaches us
  // (its rz was also seen to abort on a double free): our side then waits
  // its minute for an answer before it ends the transfer, and that end is
  // checked too.
  const std::string steps = TransferSteps(c, run.dir / file.name, 80);
  WriteAll(run.dir / "script.txt", steps);  // in the listing before the run
  const std::set<std::string> before = Tree(run.dir);
  run.Start(steps);
  ASSERT_TRUE(WaitForText(run.dir / "run.log", ReadyLine(c), 10)) << run.Log();
  Peer peer(run.far.string(), PeerCommand(c), "GOPEN:" + relay.enginePath() + ",raw,echo=0");
  EXPECT_EQ(run.Wait(100).status, 0) << run.Log();
  EXPECT_TRUE(peer.waitExit(15000)) << peer.errors();
  const std::string worker = run.WorkerLog();
  const bool ok = worker.find("Normally terminated at ") != std::string::npos;
  const std::string got = ReadAll(d.download ? run.work / file.local : run.far / file.name);
  if (ok) {
    EXPECT_EQ(difference(got, data), "") << worker;
  } else {
    EXPECT_NE(worker.find("Abnormally terminated at "), std::string::npos) << worker;
    if (d.download) {
      EXPECT_EQ(difference(got, data.substr(0, got.size())), "") << "what was kept is right";
    }
  }
  EXPECT_GT(relay.damaged(), 0);
  // Only the run's own files are new.
  std::set<std::string> known = before;
  for (const char* made : {"run.log", "corvil.err", "home/CORVIL.LOG", "far-end/peer.sh",
                           "far-end/peer.err", "far-end/socat.err", "far-end/data.bin"})
    known.insert(made);
  if (d.download) known.insert("down/" + file.local);
  for (const std::string& name : Tree(run.dir)) EXPECT_TRUE(known.count(name)) << name;
}

// Rates that damage about ten bytes of a file. lrzsz's XModem side waits a
// second or more for each byte lost: its files are smaller.
const Damaged kDamaged[] = {
    {"ZModemDownloadDrops", cmd::ProtoZModem, true, "sz -q", 64 * 1024 + 100, {1.0 / 5000, 0}},
    {"ZModemDownloadFlips", cmd::ProtoZModem, true, "sz -q", 64 * 1024 + 100, {0, 1.0 / 5000}},
    {"ZModemUpload",
     cmd::ProtoZModem,
     false,
     "rz -q -y",
     64 * 1024 + 100,
     {1.0 / 10000, 1.0 / 10000}},
    {"YModemDownload", cmd::ProtoYModem, true, "sb -q", 32 * 1024 + 100, {1.0 / 6000, 1.0 / 6000}},
    {"YModemUpload",
     cmd::ProtoYModem,
     false,
     "rb -q -y -t 10",
     8 * 1024 + 100,
     {1.0 / 8000, 1.0 / 3000}},
};

INSTANTIATE_TEST_SUITE_P(Lrzsz, CorvilDamagedLine,
                         ::testing::Combine(::testing::ValuesIn(kDamaged),
                                            ::testing::Values(1u, 2u)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).label) + "_" +
                                  std::to_string(std::get<1>(info.param));
                         });

// The user stops a transfer in its middle: the line is paced so that it
// lasts, the worker sends the cancel sequence and lrzsz ends at once.
struct Cancel {
  const char* label;
  int protocol;
  bool download;
  const char* peer;
  const char* step;  // how the user cancels
};

void PrintTo(const Cancel& k, std::ostream* os) { *os << k.label; }

class CorvilXyzCancel : public ::testing::TestWithParam<Cancel> {};

TEST_P(CorvilXyzCancel, StopsTheTransferAndTheFarEnd) {
  const Cancel& k = GetParam();
  RunDir run(std::string("cancel-") + k.label);
  ASSERT_TRUE(run.ok());
  run.Settings(run.line.near_path());
  Damage paced;
  paced.bytesPerSecond = 100000;
  const Damage none;
  Relay relay(run.dir / "far", k.download ? none : paced, k.download ? paced : none, 1);
  ASSERT_TRUE(relay.ok());
  const std::string data = randomBytes(2 * 1024 * 1024, 31);
  const File file = {"long.bin", data.size(), "LONG.BIN"};
  WriteAll((k.download ? run.far : run.dir) / file.name, data);
  const Case c = {k.label, k.protocol, k.download, k.peer, {file}};
  std::string steps = TransferSteps(c, run.dir / file.name);
  // The cancel goes in once the transfer has run a while; corvil then stays
  // a moment, as a user would, for the line to carry the cancel sequence
  // (closing the port drops what it still holds).
  const std::string idle = "wait-idle 40\n";
  steps.replace(steps.find(idle), idle.size(),
                "wait 2\n" + std::string(k.step) + "\nwait-idle 20\nwait 1\n");
  run.Start(steps);
  ASSERT_TRUE(WaitForText(run.dir / "run.log", ReadyLine(c), 10)) << run.Log();
  Peer peer(run.far.string(), PeerCommand(c), "GOPEN:" + relay.enginePath() + ",raw,echo=0");
  EXPECT_EQ(run.Wait(40).status, 0) << run.Log();
  // lrzsz waits ten seconds and more for a peer that went silent.
  EXPECT_TRUE(peer.waitExit(5000)) << peer.errors();
  const std::string log = run.Log();
  const size_t step = log.find(k.step);
  ASSERT_NE(step, std::string::npos) << log;
  EXPECT_NE(log.find("transfer cancelled", step), std::string::npos) << log;
  EXPECT_NE(log.find("transfer ended", step), std::string::npos) << log;
  const std::string worker = run.WorkerLog();
  EXPECT_NE(worker.find("Abnormally terminated at "), std::string::npos) << worker;
  const std::string got = ReadAll(k.download ? run.work / file.local : run.far / file.name);
  EXPECT_LT(got.size(), data.size());
  if (k.download) {
    EXPECT_EQ(difference(got, data.substr(0, got.size())), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lrzsz, CorvilXyzCancel,
    ::testing::Values(
        Cancel{"ZModemDownloadEscape", cmd::ProtoZModem, true, "sz -q", "key Escape"},
        Cancel{"ZModemDownloadDialog", cmd::ProtoZModem, true, "sz -q", "dialog 17 press 2"},
        Cancel{"YModemDownloadEscape", cmd::ProtoYModem, true, "sb -q", "key Escape"},
        // An XModem or YModem receiver takes a cancel that arrives inside a
        // block as data and then drops it with the rest of the bad block:
        // rx and rb wait out their retries. Only ZModem is sure to see it.
        Cancel{"ZModemUploadDialog", cmd::ProtoZModem, false, "rz -q -y", "dialog 18 press 2"},
        Cancel{"ZModemUploadEscape", cmd::ProtoZModem, false, "rz -q -y", "key Escape"},
        // Closing corvil cancels the transfer too.
        Cancel{"ZModemDownloadQuit", cmd::ProtoZModem, true, "sz -q", "quit"},
        Cancel{"YModemDownloadQuit", cmd::ProtoYModem, true, "sb -q", "quit"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace corvil::e2e
