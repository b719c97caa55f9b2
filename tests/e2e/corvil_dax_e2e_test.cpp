// DAX through the real corvil, driven by its script, against the server's
// side of the test suite on the far end of a pty pair: downloads the server
// starts with "\r@@!@@\r" in its page stream, uploads it asks for with
// "\r!!@!!\r" or the user starts with "Envoi de fichier", on 7-bit and
// 8-bit lines, with the faults a server or a line brings.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/e2e/harness.h"
#include "tests/workers/xyzmodem/peer.h"
#include "tests/workers/xyzmodem/relay.h"
#include "tools/dax-peer/dax_peer.h"

namespace corvil::e2e {
namespace {

namespace fs = std::filesystem;
using corvil::testing::difference;

// Script steps shared by the downloads. The tests look for "wait 0.5" in run.log before they send
// a byte, so that step must keep this exact text. The 3 seconds after it give the transfer time to
// start; without them wait-idle could find nothing running and let the script go on to quit.
constexpr const char* kWaitForServer =
    "wait 0.5\n"
    "wait 3\n"
    "wait-idle 40\n";

// A LineRun whose directory starts with "dax-" and whose settings name a work directory, where the
// tests look for the received files.
struct RunDir : LineRun {
  explicit RunDir(const std::string& name) : LineRun("dax-" + name) {}
  void Settings(const std::string& port, bool sevenBit, const std::string& extra = "") const {
    std::string ini = IniWithWorkDir(port, work);
    // Swaps ten characters for ten. The default "9600,N,8,1" has to be in the text: if it were
    // missing, find would give npos and replace would throw. The extra lines go at the very end,
    // so they fall in whatever section the settings finish with.
    if (sevenBit) ini.replace(ini.find("9600,N,8,1"), 10, "9600,E,7,1");
    LineRun::Settings(ini + extra);
  }
};

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// One download. The label is used both as the run directory's name and as the gtest case name, so
// it must be unique and made of letters and digits only.
struct DownloadCase {
  const char* label;
  bool sevenBit;
  int level;
  bool compression;
  std::size_t size;
  std::size_t packet;
};

// Found by gtest through the argument's namespace; without it a failing case would be printed as
// raw bytes.
void PrintTo(const DownloadCase& c, std::ostream* os) { *os << c.label; }

class CorvilDaxDownload : public ::testing::TestWithParam<DownloadCase> {};

TEST_P(CorvilDaxDownload, TheServerStartsItInItsPageStream) {
  const DownloadCase& c = GetParam();
  RunDir run(std::string("down-") + c.label);
  ASSERT_TRUE(run.ok());
  // The user had chosen Kermit: the server's DAX does not change that.
  run.Settings(run.line.near_path(), c.sevenBit, "Protocol=319\n");
  run.Start(std::string(kStartOnDefaultEntry) + kWaitForServer + "dump-menu menu.txt\nquit\n");
  // The far end must not speak before corvil is on the line and the script is running, or the
  // signature could be missed.
  ASSERT_TRUE(WaitForText(run.dir / "run.log", "wait 0.5", 10)) << run.Log();
  daxpeer::SendOptions o;
  o.name = "/serveur/fichiers/rapport.pdf";
  o.data = RandomBytes(c.size, 31);
  // Lays 64 spaces over the data every 2000 bytes, since random bytes hold hardly any repeats for
  // compression to shorten. A 6000-byte file gets three such stretches, at 0, 2000 and 4000. The
  // bound keeps each replace inside the data, so the size stays as asked and the empty file stays
  // empty.
  for (std::size_t i = 0; i + 64 < o.data.size(); i += 2000) o.data.replace(i, 64, 64, ' ');
  o.level = c.level;
  o.eightBit = !c.sevenBit;
  o.compression = c.compression;
  o.packetSize = c.packet;
  ASSERT_TRUE(run.line.Send("\x0c Le rapport arrive\r\n"));
  daxpeer::PeerLine far(run.line.far_fd());
  // Plays the whole server side in this thread, signature included, and returns when the exchange
  // is over; only then is corvil waited for.
  const daxpeer::SendReport report = daxpeer::SendFile(far, o);
  const Outcome out = run.Wait(60);
  const std::string log = run.Log(), worker = run.WorkerLog();
  EXPECT_EQ(out.status, 0) << log;
  EXPECT_EQ(report.end, "#H") << report.error << "\n" << worker;
  // The file lands in the work directory under its last path component in capitals, while the
  // worker's log keeps the name as the server sent it.
  EXPECT_EQ(difference(ReadAll(run.work / "RAPPORT.PDF"), o.data), "") << worker;
  EXPECT_TRUE(Has(log, "transfer auto-receive 330: started")) << log;
  EXPECT_TRUE(Has(log, "transfer dialog 17: DAX : Réception de fichier")) << log;
  EXPECT_TRUE(Has(worker, "Download DAX started at ")) << worker;
  EXPECT_TRUE(Has(worker, "Receive file : /serveur/fichiers/rapport.pdf\r\n")) << worker;
  EXPECT_TRUE(Has(worker, "Normally terminated\r\n")) << worker;
  EXPECT_TRUE(Has(run.Read("menu.txt"), "319 \"&Kermit ...\" enabled checked"))
      << run.Read("menu.txt");
}

// 40000 bytes in packets of 3072 leave 64 bytes for a short last packet. 3 * 2048 leaves no
// remainder, and the empty file has nothing to fill even one packet: these are the two edges where
// the end of the file can't be told from a partly filled packet.
const DownloadCase kDownloads[] = {
    {"SevenBitLevel6", true, 6, false, 40000, 3072},
    {"EightBitLevel6", false, 6, false, 40000, 3072},
    {"SevenBitLevel4Compressed", true, 4, true, 12000, 1024},
    {"SevenBitLevel1", true, 1, false, 6000, 512},
    {"EightBitLevel2", false, 2, false, 6000, 512},
    {"FillsItsLastPacket", true, 6, false, 3 * 2048, 2048},
    {"EmptyFile", true, 6, false, 0, 1024},
};

INSTANTIATE_TEST_SUITE_P(Peer, CorvilDaxDownload, ::testing::ValuesIn(kDownloads),
                         [](const auto& info) { return std::string(info.param.label); });

// 9000 bytes in packets of 1000 make nine packets, so the damage at 2, the synchronisation at 4
// and the rewind at 6 all fall inside the transfer, each clear of the others.
TEST(CorvilDax, ASplitSignatureADamagedPacketAndASynchronisation) {
  RunDir run("faults");
  ASSERT_TRUE(run.ok());
  run.Settings(run.line.near_path(), true);
  run.Start(std::string(kStartOnDefaultEntry) + kWaitForServer + "quit\n");
  ASSERT_TRUE(WaitForText(run.dir / "run.log", "wait 0.5", 10)) << run.Log();
  daxpeer::SendOptions o;
  o.data = RandomBytes(9000, 3);
  o.packetSize = 1000;
  o.damage = {2};
  o.syncBefore = {4};
  o.rewindBefore = {6};
  // The signature split across two reads of the line still starts it.
  o.signature = false;
  ASSERT_TRUE(run.line.Send("\r@@!"));
  // The pause lets corvil read the first four bytes on their own, so it has to remember them until
  // the rest comes.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(run.line.Send("@@\r"));
  daxpeer::PeerLine far(run.line.far_fd());
  const daxpeer::SendReport report = daxpeer::SendFile(far, o);
  EXPECT_EQ(run.Wait(60).status, 0) << run.Log();
  const std::string worker = run.WorkerLog();
  EXPECT_EQ(report.end, "#H") << report.error;
  // Only the damaged packet may be refused; the synchronisation and the rewind must not cost a
  // refusal.
  EXPECT_EQ(report.rejected, 1);
  EXPECT_EQ(difference(ReadAll(run.work / "DATA.BIN"), o.data), "") << worker;
  EXPECT_TRUE(Has(worker, "\tReply : ?H (BAD CRC)\r\n")) << worker;
  EXPECT_TRUE(Has(worker, "\tSync : ")) << worker;
}

TEST(CorvilDax, AKilledDownloadResumesWhereTheFileEnds) {
  RunDir run("resume");
  ASSERT_TRUE(run.ok());
  run.Settings(run.line.near_path(), true);
  // The fixed 8 seconds span the killed download and the start of the second. Between the two
  // corvil is idle, and wait-idle alone could end the script there.
  run.Start(std::string(kStartOnDefaultEntry) + "wait 0.5\nwait 8\nwait-idle 40\nquit\n");
  ASSERT_TRUE(WaitForText(run.dir / "run.log", "wait 0.5", 10)) << run.Log();
  daxpeer::SendOptions o;
  o.name = "suite.bin";
  o.data = RandomBytes(20000, 8);
  o.packetSize = 1000;
  // Seven whole packets of 1000, so the part on disk must be exactly the first 7000 bytes.
  o.stopAfter = 7000;
  daxpeer::PeerLine far(run.line.far_fd());
  const daxpeer::SendReport first = daxpeer::SendFile(far, o);
  EXPECT_EQ(first.error, "stopped as asked");
  // The worker waits for the next packet; it is killed there.
  std::vector<pid_t> workers;
  // Looks for the worker for up to 5 seconds (100 times 50 ms) and stops at the first sight of it.
  // Exactly one is demanded below, so that the signal goes to the right process.
  for (int i = 0; i < 100 && (workers = run.Children("cviltrns")).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(workers.size(), 1u);
  // SIGKILL can't be caught, so the worker has no chance to say goodbye on the line; the #BREAK#
  // read below has to come from corvil itself.
  kill(workers[0], SIGKILL);
  ASSERT_TRUE(WaitForText(run.dir / "run.log", "transfer ended", 20)) << run.Log();
  EXPECT_EQ(ReadAll(run.work / "SUITE.BIN"), o.data.substr(0, 7000));
  // The server is told that the transfer ended, as the worker would have.
  std::string told;
  // Skips empty lines, such as the one made by the carriage return that comes before #BREAK#. If
  // ReadLine gives up, the loop ends and the comparison fails.
  while (far.ReadLine(told, 5000) && told.empty()) {
  }
  EXPECT_EQ(told, "#BREAK#");
  // Same name and data, with the stop lifted: the second transfer must find the 7000 bytes on disk
  // and carry on from there.
  o.stopAfter = -1;
  const daxpeer::SendReport second = daxpeer::SendFile(far, o);
  EXPECT_EQ(run.Wait(60).status, 0) << run.Log();
  EXPECT_EQ(second.resumedAt, 7000) << second.error;
  EXPECT_EQ(second.end, "#H") << second.error;
  EXPECT_EQ(difference(ReadAll(run.work / "SUITE.BIN"), o.data), "") << run.WorkerLog();
  EXPECT_TRUE(Has(run.WorkerLog(), "\tFile already exists\r\n\tFile size : 7000\r\n"))
      << run.WorkerLog();
}

// One upload. The answers are the receiver's replies to successive packets, and the lengths are
// those of every packet it saw, refused ones included.
struct UploadCase {
  const char* label;
  bool fromMenu;  // "Envoi de fichier"; else the server's "\r!!@!!\r"
  bool sevenBit;
  std::size_t size;
  int maxPacket;
  std::string answers;
  std::vector<long> lengths;  // checked when given
};

void PrintTo(const UploadCase& c, std::ostream* os) { *os << c.label; }

class CorvilDaxUpload : public ::testing::TestWithParam<UploadCase> {};

TEST_P(CorvilDaxUpload, SendsTheChosenFile) {
  const UploadCase& c = GetParam();
  RunDir run(std::string("up-") + c.label);
  ASSERT_TRUE(run.ok());
  run.Settings(run.line.near_path(), c.sevenBit);
  const std::string data = RandomBytes(c.size, 12);
  WriteAll(run.dir / "envoi.bin", data);
  const std::string choose = "file-dialog \"" + (run.dir / "envoi.bin").string() + "\"\n";
  std::string script = std::string(kStartOnDefaultEntry);
  // From the menu, 330 selects DAX and 108 asks for the file at once. Otherwise the script only
  // prepares the answer to the chooser, which opens when the server's signature arrives.
  script += c.fromMenu ? "command 330\ncommand 108\n" + choose : "wait 0.5\n" + choose;
  script += "wait 1\nwait-idle 40\nquit\n";
  run.Start(script);
  // The receiver starts only once its side is due: after the log shows the transfer started, or
  // after the test has sent the signature itself.
  if (c.fromMenu) {
    ASSERT_TRUE(WaitForText(run.dir / "run.log", "transfer send 330: started", 10)) << run.Log();
  } else {
    ASSERT_TRUE(WaitForText(run.dir / "run.log", "wait 0.5", 10)) << run.Log();
    ASSERT_TRUE(run.line.Send("\x0c Envoyez votre fichier\r\n\r!!@!!\r"));
  }
  daxpeer::ReceiveOptions o;
  o.maxPacket = c.maxPacket;
  o.answers = c.answers;
  daxpeer::PeerLine far(run.line.far_fd());
  const daxpeer::ReceiveReport report = daxpeer::ReceiveFile(far, o);
  const Outcome out = run.Wait(60);
  const std::string log = run.Log(), worker = run.WorkerLog();
  EXPECT_EQ(out.status, 0) << log;
  EXPECT_TRUE(report.complete) << report.error << "\n" << worker;
  EXPECT_EQ(report.name, "envoi.bin");
  EXPECT_EQ(report.eightBit, !c.sevenBit);
  EXPECT_EQ(difference(report.data, data), "") << worker;
  if (!c.lengths.empty()) {
    EXPECT_EQ(report.lengths, c.lengths) << worker;
  }
  EXPECT_TRUE(
      Has(log, c.fromMenu ? "transfer send 330: started" : "transfer auto-send 330: started"))
      << log;
  EXPECT_TRUE(Has(log, "transfer dialog 18: DAX : Envoi de fichier")) << log;
  EXPECT_TRUE(Has(worker, "Upload DAX started at ")) << worker;
  EXPECT_TRUE(Has(worker, "Normally terminated\r\n")) << worker;
  EXPECT_TRUE(Has(worker, "Upload ended at ")) << worker;
}

const UploadCase kUploads[] = {
    {"FromTheMenuEightBit", true, false, 30000, 3072, "", {}},
    {"AskedByTheServerSevenBit", false, true, 30000, 3072, "", {}},
    // Halved after each refusal, doubled after each acceptance, within the
    // receiver's 2048.
    {"GrowsAndShrinks",
     true,
     true,
     9000,
     2048,
     "!?"
     "?!!!/",
     {2048, 2048, 1024, 512, 1024, 2048, 2048, 1024, 2048, 296}},
    {"FillsItsLastPacket", true, true, 4096, 2048, "", {2048, 2048, 0}},
    {"EmptyFile", false, true, 0, 3072, "", {0}},
};

INSTANTIATE_TEST_SUITE_P(Peer, CorvilDaxUpload, ::testing::ValuesIn(kUploads),
                         [](const auto& info) { return std::string(info.param.label); });

// The user does not choose a file when the server asks for one: the server
// is told that none will come.
TEST(CorvilDax, AnUploadAskedForAndCancelledIsBrokenOff) {
  RunDir run("upload-cancelled");
  ASSERT_TRUE(run.ok());
  run.Settings(run.line.near_path(), true);
  run.Start(std::string(kStartOnDefaultEntry) +
            "wait 0.5\nfile-dialog cancel\nwait-idle 10\nquit\n");
  ASSERT_TRUE(WaitForText(run.dir / "run.log", "wait 0.5", 10)) << run.Log();
  ASSERT_TRUE(run.line.Send("\r!!@!!\r"));
  // Read straight from the line, with no DAX peer, so the carriage returns on both sides of the
  // word are checked too.
  EXPECT_TRUE(Has(run.line.ReadUntil("#BREAK#\r", 15), "\r#BREAK#\r"));
  EXPECT_EQ(run.Wait(30).status, 0) << run.Log();
  EXPECT_TRUE(Has(run.Log(), "transfer auto-send 330: cancelled")) << run.Log();
}

// A relay that drops and changes bytes both ways between corvil and the
// server: the file arrives exact, or the download ends with "Trop
// d'erreurs de CRC" and keeps the part received.
TEST(CorvilDax, ADamagedLineGivesTheExactFileOrTheErrorBudget) {
  RunDir run("damaged");
  ASSERT_TRUE(run.ok());
  testing::Damage damage;
  damage.drop = 0.0002;
  damage.flip = 0.0002;
  testing::Relay relay(run.line.near_path(), damage, damage, 5);
  ASSERT_TRUE(relay.ok());
  // corvil opens the relay's end instead of the line itself, while the test's server stays on the
  // far end, so traffic both ways passes through the damage.
  run.Settings(relay.enginePath(), true);
  run.Start(std::string(kStartOnDefaultEntry) + kWaitForServer + "quit\n");
  ASSERT_TRUE(WaitForText(run.dir / "run.log", "wait 0.5", 10)) << run.Log();
  daxpeer::SendOptions o;
  o.data = RandomBytes(30000, 5);
  o.replyTimeoutMs = 5000;
  daxpeer::PeerLine far(run.line.far_fd());
  const daxpeer::SendReport report = daxpeer::SendFile(far, o);
  EXPECT_EQ(run.Wait(90).status, 0) << run.Log();
  const std::string got = ReadAll(run.work / "DATA.BIN");
  const std::string worker = run.WorkerLog();
  if (report.end == "#H") {
    EXPECT_EQ(difference(got, o.data), "") << worker;
  } else {
    EXPECT_TRUE(Has(worker, "Trop d'erreurs de CRC")) << worker;
    // Whatever was kept must be an exact beginning of the file: a damaged packet may stop the
    // download but never reach the disk. A file longer than the original fails here too, since
    // substr stops at the end of the data.
    EXPECT_EQ(got, o.data.substr(0, got.size()));
  }
}

}  // namespace
}  // namespace corvil::e2e
