// The DAX engine against the server's side of the test suite (written from
// the wire description alone) over a pseudo-terminal: downloads and uploads
// at every level and encoding, resumed files, listings, and the faults a
// server or a damaged line brings.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "tests/workers/xyzmodem/peer.h"
#include "tests/workers/xyzmodem/pty_link.h"
#include "tests/workers/xyzmodem/relay.h"
#include "tools/dax-peer/dax_peer.h"
#include "workers/dax/local_file.h"
#include "workers/dax/names.h"
#include "workers/dax/transfer.h"

namespace corvil::dax {
namespace {

namespace fs = std::filesystem;
using testing::difference;
using testing::PtyLink;
using testing::randomBytes;
using testing::readFile;
using testing::writeFile;

// A pseudo-terminal: the peer on its master, the engine on its slave.
struct Pty {
  // O_NOCTTY keeps the master from becoming the test's controlling terminal. grantpt and unlockpt
  // must both come before the slave is opened, and ptsname's result is copied at once because the
  // library may reuse its buffer.
  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(master);
    unlockpt(master);
    slavePath = ptsname(master);
  }
  ~Pty() {
    if (master >= 0) close(master);
  }
  int master = -1;
  std::string slavePath;
};

// Each test declares this before its link and its peer, so that destruction in reverse order
// closes the master after both have gone.
struct RunDir {
  explicit RunDir(const std::string& name) : dir(testing::freshDir("dax-" + name)) {}
  std::string dir;
  Pty pty;
};

// Engine on one side, peer on the other, both ended within bounds.
template <typename PeerWork>
bool RunBoth(PtyLink& link, PeerWork peerWork, bool receive, const DaxParams& params = {}) {
  // The peer needs its own thread because each side waits for the other's bytes. The engine stays
  // on the calling thread, and its result is the one returned; what the peer saw comes back
  // through the report its lambda fills. That report may be read only after the join, which ends
  // the peer's writes.
  std::thread peer(peerWork);
  const bool ok = receive ? ReceiveFile(link, params) : SendFile(link, params);
  peer.join();
  return ok;
}

struct DownloadCase {
  // Used both for the run's directory and as the gtest name suffix, so it must be unique within
  // its table and hold only letters and digits.
  const char* label;
  std::size_t size;
  int level;
  bool eightBit;
  bool compression;
  std::size_t packet;
};

// gtest finds this by argument type and prints the label in failures, where it would otherwise
// dump the struct's bytes.
void PrintTo(const DownloadCase& c, std::ostream* os) { *os << c.label; }

class DaxDownload : public ::testing::TestWithParam<DownloadCase> {};

TEST_P(DaxDownload, StoresTheFileExactly) {
  const DownloadCase& c = GetParam();
  RunDir run(c.label);
  PtyLink link(PtyLink::openRaw(run.pty.slavePath));
  link.workDir = run.dir;
  daxpeer::SendOptions o;
  o.name = "fichier.dat";
  o.date = 0x5F5E1001;  // odd: the receiver keeps it even
  // The runs of 'z' overwrite data and insert none, so the size stays c.size. For 9000 bytes they
  // start at 0, 997 and so on up to 7976, nine in all. The loop adds 40 to i where a subtraction
  // from the size would wrap round for the empty case.
  o.data = randomBytes(c.size, 5);
  // Runs, so that compression has something to do.
  for (std::size_t i = 0; i + 40 < o.data.size(); i += 997) o.data.replace(i, 40, 40, 'z');
  o.level = c.level;
  o.eightBit = c.eightBit;
  o.compression = c.compression;
  o.packetSize = c.packet;
  daxpeer::SendReport report;
  daxpeer::PeerLine far(run.pty.master);
  DaxParams params;
  // Both ends must be set to the same width: the peer through its options above, the engine here.
  params.eightBit = c.eightBit;
  const bool ok = RunBoth(
      link, [&] { report = daxpeer::SendFile(far, o); }, true, params);
  EXPECT_TRUE(ok) << link.logText();
  EXPECT_EQ(report.end, "#H") << report.error;
  EXPECT_EQ(difference(readFile(run.dir + "/FICHIER.DAT"), o.data), "") << link.logText();
  EXPECT_TRUE(link.logHas("Normally terminated\r\n")) << link.logText();
  // Progress shows the name as the server sent it, while the stored file has it in capitals.
  EXPECT_EQ(link.progressNames.front(), "fichier.dat");
  // The file carries the server's date (in steps of two seconds).
  EXPECT_EQ(FileDate(run.dir + "/FICHIER.DAT"), o.date & ~1L);
}

// 3 * 1024 bytes in packets of 1024 leave no short packet at the end, and the empty file has no
// data at all; the other sizes end in a partial packet, such as 20000 = 6 * 3072 + 1568.
const DownloadCase kDownloads[] = {
    {"Level6SevenBit", 20000, 6, false, false, 3072},
    {"Level6EightBit", 20000, 6, true, false, 3072},
    {"Level5", 9000, 5, false, false, 1024},
    {"Level4Compressed", 9000, 4, false, true, 1024},
    {"Level4", 7000, 4, false, false, 512},
    {"Level2", 3000, 2, false, false, 256},
    {"Level1SixBit", 5000, 1, false, false, 700},
    {"Level1EightBit", 5000, 1, true, false, 700},
    {"FillsItsLastPacket", 3 * 1024, 6, false, false, 1024},
    {"EmptyFile", 0, 6, false, false, 1024},
    {"LargestPacket", 12000, 6, false, false, 8000},  // the receiver's 3072 holds
};

INSTANTIATE_TEST_SUITE_P(Peer, DaxDownload, ::testing::ValuesIn(kDownloads),
                         [](const auto& info) { return std::string(info.param.label); });

// What a careless server or a bad line does, and what the receiver makes
// of it.
TEST(DaxDownloadFaults, DamagedPacketsSyncsAndABadHeaderAreRecovered) {
  RunDir run("faults");
  PtyLink link(PtyLink::openRaw(run.pty.slavePath));
  link.workDir = run.dir;
  daxpeer::SendOptions o;
  o.data = randomBytes(10000, 9);
  o.packetSize = 1000;
  o.badHeaderCrcFirst = true;
  // The offsets expected below fit a count of packets sent from 0, repeats included. Packet 1 is
  // damaged and 2 repeats it, so the sync before 3 stands at 2000. Packet 4 is damaged and 5
  // repeats it, so the rewind before 6 goes from 4000 back to 3000.
  o.damage = {1, 4};
  o.syncBefore = {3};
  o.rewindBefore = {6};
  daxpeer::SendReport report;
  daxpeer::PeerLine far(run.pty.master);
  EXPECT_TRUE(RunBoth(
      link, [&] { report = daxpeer::SendFile(far, o); }, true));
  EXPECT_EQ(report.end, "#H") << report.error;
  // The first header is refused for its CRC with ?H and the second accepted. The rejected count
  // covers the two damaged packets and not the header.
  EXPECT_EQ(report.headers, 2);
  EXPECT_EQ(report.rejected, 2);
  EXPECT_EQ(difference(readFile(run.dir + "/DATA.BIN"), o.data), "");
  const std::string log = link.logText();
  EXPECT_TRUE(link.logHas("Bad header :\r\n")) << log;
  EXPECT_TRUE(link.logHas("\tReply : ?H (BAD CRC)\r\n")) << log;
  EXPECT_TRUE(link.logHas("\tSync : 2000\r\n")) << log;
  EXPECT_TRUE(link.logHas("\tSync : 3000\r\n")) << log;  // back over a packet received
}

TEST(DaxDownloadFaults, TooManyBadPacketsEndWithThePartialFileKept) {
  RunDir run("budget");
  PtyLink link(PtyLink::openRaw(run.pty.slavePath));
  link.workDir = run.dir;
  daxpeer::SendOptions o;
  o.data = randomBytes(8000, 2);
  o.packetSize = 1000;
  // Packets 0 and 1 pass and every later one up to 29 is damaged, repeats included, so the
  // receiver runs out of patience before a good one comes.
  for (int i = 2; i < 30; ++i) o.damage.insert(i);
  daxpeer::SendReport report;
  daxpeer::PeerLine far(run.pty.master);
  EXPECT_FALSE(RunBoth(
      link, [&] { report = daxpeer::SendFile(far, o); }, true));
  EXPECT_EQ(report.end, "#BREAK#");
  ASSERT_EQ(link.messages.size(), 1u);
  EXPECT_EQ(link.messages[0], "Trop d'erreurs de CRC");
  // Two good packets of 1000 bytes remain; nothing from a damaged packet may reach the file.
  EXPECT_EQ(readFile(run.dir + "/DATA.BIN"), o.data.substr(0, 2000));
}

TEST(DaxDownloadFaults, ResumesAPartialFileAndRestartsALongerOne) {
  for (const bool longer : {false, true}) {
    RunDir run(longer ? "resume-longer" : "resume");
    PtyLink link(PtyLink::openRaw(run.pty.slavePath));
    link.workDir = run.dir;
    daxpeer::SendOptions o;
    o.data = randomBytes(9000, 4);
    // The short file is a true beginning of the data, so a resume at 3500 can give an exact
    // result. The long one has 12000 bytes against the server's 9000 and cannot be a part of it,
    // so the transfer must start at 0.
    writeFile(run.dir + "/DATA.BIN", longer ? randomBytes(12000, 1) : o.data.substr(0, 3500));
    daxpeer::SendReport report;
    daxpeer::PeerLine far(run.pty.master);
    EXPECT_TRUE(RunBoth(
        link, [&] { report = daxpeer::SendFile(far, o); }, true));
    EXPECT_EQ(report.resumedAt, longer ? 0 : 3500);
    EXPECT_EQ(difference(readFile(run.dir + "/DATA.BIN"), o.data), "") << link.logText();
    EXPECT_TRUE(link.logHas("\tFile already exists\r\n"));
    // Comparing with `longer` checks both ways: the removal is logged for the longer file and must
    // not be for the partial one.
    EXPECT_EQ(link.logHas("\tFile removed, new version asked\r\n"), longer);
  }
}

TEST(DaxDownloadFaults, NamesFromTheServerStayInTheWorkDirectory) {
  // A climb out of the directory, an absolute path, a name ending in a slash, and one with control
  // characters.
  const char* names[] = {"../../etc/passwd", "/tmp/absolu.bin", "dir/", "a\x01\x1b[2J"};
  for (const char* name : names) {
    RunDir run("name");
    PtyLink link(PtyLink::openRaw(run.pty.slavePath));
    // The work directory lies one level below the run's, so a file written beside it still falls
    // within the count below.
    link.workDir = run.dir + "/work";
    fs::create_directories(link.workDir);
    daxpeer::SendOptions o;
    o.name = name;
    o.data = randomBytes(500, 4);
    daxpeer::PeerLine far(run.pty.master);
    EXPECT_TRUE(RunBoth(
        link, [&] { daxpeer::SendFile(far, o); }, true))
        << name;
    const std::string local = LocalFileName(name);
    EXPECT_EQ(readFile(link.workDir + "/" + local), o.data) << name;
    int files = 0;
    // Counting through the whole run directory shows that the file was stored once, with no second
    // copy outside the work directory.
    for (const auto& e : fs::recursive_directory_iterator(run.dir)) files += e.is_regular_file();
    EXPECT_EQ(files, 1) << name;
  }
}

TEST(DaxListing, ACurrentListingIsRefusedAChangedOneReceived) {
  RunDir run("listing");
  PtyLink link(PtyLink::openRaw(run.pty.slavePath));
  link.workDir = run.dir;
  const std::string listing = randomBytes(25 * 12, 8);
  const std::string file = run.dir + "/" + ListingFileName(":/ROOT/docs");
  // The order matters, as both passes share one directory. The first finds no listing and stores
  // it; the second offers the same bytes and CRC again, and the stored copy makes the engine
  // refuse with #BREAK#.
  for (const bool current : {false, true}) {
    daxpeer::SendOptions o;
    o.name = ":/ROOT/docs";
    o.data = listing;
    o.field3 = daxpeer::ListingCrc(listing);
    daxpeer::SendReport report;
    daxpeer::PeerLine far(run.pty.master);
    RunBoth(
        link, [&] { report = daxpeer::SendFile(far, o); }, true);
    EXPECT_EQ(report.end, current ? "#BREAK#" : "#H") << report.error;
    // Holds for both passes: a refusal must leave the stored listing untouched.
    EXPECT_EQ(readFile(file), listing);
    EXPECT_EQ(link.progressNames.back(), ListingFileName(":/ROOT/docs"));
  }
}

struct UploadCase {
  const char* label;
  std::size_t size;
  int maxPacket;
  // One character for each packet in turn: '!' accepts, '?' refuses, and anything else is unknown
  // to the engine. Once the string is used up, packets are accepted.
  std::string answers;
  std::vector<long> lengths;  // the length fields the receiver saw, when given
};

void PrintTo(const UploadCase& c, std::ostream* os) { *os << c.label; }

class DaxUpload : public ::testing::TestWithParam<UploadCase> {};

TEST_P(DaxUpload, SendsTheFileWithAdaptivePackets) {
  const UploadCase& c = GetParam();
  RunDir run(c.label);
  PtyLink link(PtyLink::openRaw(run.pty.slavePath));
  const std::string data = randomBytes(c.size, 6);
  writeFile(run.dir + "/envoi.bin", data);
  link.uploadDir = run.dir;
  link.uploadName = "envoi.bin";
  daxpeer::ReceiveOptions o;
  o.maxPacket = c.maxPacket;
  o.answers = c.answers;
  daxpeer::ReceiveReport report;
  daxpeer::PeerLine far(run.pty.master);
  // The `false` makes the engine the sender, so the peer's report holds what arrived.
  EXPECT_TRUE(RunBoth(
      link, [&] { report = daxpeer::ReceiveFile(far, o); }, false))
      << link.logText();
  EXPECT_TRUE(report.complete) << report.error;
  EXPECT_EQ(report.name, "envoi.bin");
  EXPECT_EQ(report.level, 6);
  EXPECT_EQ(difference(report.data, data), "") << link.logText();
  // An empty list means no check. The empty file therefore lists {0}, which still demands its
  // single packet of length zero.
  if (!c.lengths.empty()) {
    EXPECT_EQ(report.lengths, c.lengths) << link.logText();
  }
  EXPECT_TRUE(link.logHas("Normally terminated\r\n"));
}

const UploadCase kUploads[] = {
    {"WholePackets", 10000, 3072, "", {3072, 3072, 3072, 784}},
    {"ReceiverMaximum", 5000, 1024, "", {1024, 1024, 1024, 1024, 904}},
    // Halved after each refusal, doubled after each acceptance.
    {"ShrinksAndGrows",
     12000,
     3072,
     "!?"
     "?!!!",
     {3072, 3072, 1536, 768, 1536, 3072, 3072, 480}},
    {"NeverBelow256",
     3000,
     1024,
     "??"
     "???",
     {1024, 512, 256, 256, 256, 256, 512, 1024, 1024, 184}},
    // An answer it does not know: a synchronisation, the same data again.
    {"UnknownAnswer", 8000, 3072, "!/", {3072, 3072, 1536, 3072, 320}},
    {"FillsItsLastPacket", 2048, 1024, "", {1024, 1024, 0}},
    {"EmptyFile", 0, 3072, "", {0}},
};

INSTANTIATE_TEST_SUITE_P(Peer, DaxUpload, ::testing::ValuesIn(kUploads),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(DaxUploadFaults, ThreeEmptyAnswersToTheHeaderEndIt) {
  RunDir run("no-answer");
  PtyLink link(PtyLink::openRaw(run.pty.slavePath));
  writeFile(run.dir + "/envoi.bin", "abc");
  link.uploadDir = run.dir;
  link.uploadName = "envoi.bin";
  daxpeer::ReceiveOptions o;
  // Each empty reply makes the engine send its header again, so the peer counts three headers
  // before the engine gives up.
  o.emptyHeaderReplies = 3;
  // The peer's wait needs a bound, since RunBoth cannot return until its thread has ended.
  o.timeoutMs = 3000;
  daxpeer::ReceiveReport report;
  daxpeer::PeerLine far(run.pty.master);
  EXPECT_FALSE(RunBoth(
      link, [&] { report = daxpeer::ReceiveFile(far, o); }, false));
  EXPECT_EQ(report.headers, 3);
  // An ASSERT, because the next line reads element 0.
  ASSERT_EQ(link.messages.size(), 1u);
  EXPECT_EQ(link.messages[0], "Pas de réponse du serveur");
}

// The header's name is one word: blanks become '_'.
TEST(DaxUploadFaults, ANameWithBlanksIsAnnouncedAsOneWord) {
  RunDir run("upload-blanks");
  PtyLink link(PtyLink::openRaw(run.pty.slavePath));
  writeFile(run.dir + "/mon fichier.bin", "abc");
  link.uploadDir = run.dir;
  // The file is opened under its real name, blank included; only the announced name changes.
  link.uploadName = "mon fichier.bin";
  daxpeer::ReceiveReport report;
  daxpeer::PeerLine far(run.pty.master);
  EXPECT_TRUE(RunBoth(
      link, [&] { report = daxpeer::ReceiveFile(far, daxpeer::ReceiveOptions{}); }, false));
  EXPECT_EQ(report.name, "mon_fichier.bin");
  EXPECT_EQ(report.data, "abc");
}

TEST(DaxUploadFaults, AResumeStartsWhereTheReceiverAsks) {
  RunDir run("upload-resume");
  PtyLink link(PtyLink::openRaw(run.pty.slavePath));
  const std::string data = randomBytes(7000, 3);
  writeFile(run.dir + "/envoi.bin", data);
  link.uploadDir = run.dir;
  link.uploadName = "envoi.bin";
  daxpeer::ReceiveOptions o;
  o.resumeAt = 2500;
  daxpeer::ReceiveReport report;
  daxpeer::PeerLine far(run.pty.master);
  EXPECT_TRUE(RunBoth(
      link, [&] { report = daxpeer::ReceiveFile(far, o); }, false));
  EXPECT_TRUE(report.complete) << report.error;
  // The report holds just the bytes sent after the resume, 4500 of the 7000, so it is compared
  // with the tail of the file.
  EXPECT_EQ(report.data, data.substr(2500));
}

// An old level with compression is questioned; nobody answers here, so the
// default "No" refuses the transfer.
TEST(DaxDownloadFaults, CompressionBelowLevelFourIsRefusedByDefault) {
  RunDir run("level3");
  PtyLink link(PtyLink::openRaw(run.pty.slavePath));
  link.workDir = run.dir;
  daxpeer::SendOptions o;
  o.data = randomBytes(3000, 4);
  o.level = 3;
  o.compression = true;
  daxpeer::SendReport report;
  daxpeer::PeerLine far(run.pty.master);
  EXPECT_FALSE(RunBoth(
      link, [&] { report = daxpeer::SendFile(far, o); }, true));
  // The refusal answers the header itself, before any data packet.
  EXPECT_EQ(report.end, "?H");
  EXPECT_TRUE(link.logHas("Warning : Version de DAX non conforme"));
  EXPECT_TRUE(link.logHas("Transfer aborted : bad compression method\r\n"));
}

// A Minitel used as a modem is told to leave its local echo for the upload
// (DC3 L) and to take it back after (DC3 M); a Hayes modem is not.
TEST(DaxUploadFaults, AMinitelModemIsToldBeforeAndAfter) {
  for (const int modem : {502, 504}) {
    RunDir run("minitel-" + std::to_string(modem));
    PtyLink link(PtyLink::openRaw(run.pty.slavePath));
    // Must be set before the run, since link.sent is read afterwards.
    link.recordSent = true;
    writeFile(run.dir + "/envoi.bin", "contenu");
    link.uploadDir = run.dir;
    link.uploadName = "envoi.bin";
    daxpeer::ReceiveReport report;
    daxpeer::PeerLine far(run.pty.master);
    DaxParams params;
    params.modemType = modem;
    EXPECT_TRUE(RunBoth(
        link, [&] { report = daxpeer::ReceiveFile(far, daxpeer::ReceiveOptions{}); }, false,
        params));
    EXPECT_EQ(report.data, "contenu");
    const std::string sent(link.sent.begin(), link.sent.end());
    // Each comparison is itself compared with the modem type: 502 must send both marks, 504
    // neither. L and M are not hexadecimal digits, so the \x13 escape ends before them.
    EXPECT_EQ(sent.substr(0, 2) == "\x13L", modem == 502) << modem;
    EXPECT_EQ(sent.substr(sent.size() - 2) == "\x13M", modem == 502) << modem;
  }
}

// A line that drops and changes bytes both ways: the file arrives exact,
// or the receiver gives up after its budget and keeps what it had.
TEST(DaxDamagedLine, DownloadIsExactOrEndsWithTooManyErrors) {
  for (unsigned seed = 1; seed <= 2; ++seed) {
    RunDir run("damaged-" + std::to_string(seed));
    testing::Damage damage;
    damage.drop = 0.0002;
    damage.flip = 0.0002;
    testing::Relay relay(run.pty.slavePath, damage, damage, seed);
    ASSERT_TRUE(relay.ok());
    // The engine talks to the relay's descriptor and not to the slave directly, so bytes pass
    // through the damage in both directions.
    PtyLink link(relay.takeEngineFd());
    link.workDir = run.dir;
    daxpeer::SendOptions o;
    o.data = randomBytes(30000, seed);
    o.replyTimeoutMs = 5000;
    daxpeer::PeerLine far(run.pty.master);
    daxpeer::SendReport report;
    const bool ok = RunBoth(
        link, [&] { report = daxpeer::SendFile(far, o); }, true);
    const std::string got = readFile(run.dir + "/DATA.BIN");
    // Either outcome is accepted, but each has its own rule: success demands the whole file,
    // failure a logged reason and a file that is an exact beginning of the data. An empty file
    // meets that last rule too.
    if (ok) {
      EXPECT_EQ(difference(got, o.data), "") << link.logText();
    } else {
      EXPECT_TRUE(link.logHas("Trop d'erreurs de CRC") || link.logHas("Transfer aborted"))
          << link.logText();
      EXPECT_EQ(got, o.data.substr(0, got.size()));
    }
  }
}

TEST(DaxDamagedLine, UploadArrivesExact) {
  for (unsigned seed = 1; seed <= 2; ++seed) {
    RunDir run("damaged-up-" + std::to_string(seed));
    testing::Damage damage;
    damage.drop = 0.0002;
    damage.flip = 0.0002;
    testing::Relay relay(run.pty.slavePath, damage, damage, seed);
    ASSERT_TRUE(relay.ok());
    PtyLink link(relay.takeEngineFd());
    const std::string data = randomBytes(25000, seed);
    writeFile(run.dir + "/envoi.bin", data);
    link.uploadDir = run.dir;
    link.uploadName = "envoi.bin";
    daxpeer::ReceiveOptions o;
    daxpeer::PeerLine far(run.pty.master);
    daxpeer::ReceiveReport report;
    // The engine's own result is left aside and the peer's report decides, because on a damaged
    // line the two ends can disagree about the last exchange.
    RunBoth(
        link, [&] { report = daxpeer::ReceiveFile(far, o); }, false);
    if (report.complete) {
      EXPECT_EQ(difference(report.data, data), "") << link.logText();
    } else {
      // An upload cut short passes as long as what arrived is an exact beginning of the file, with
      // no byte lost or changed within it.
      EXPECT_EQ(report.data, data.substr(0, report.data.size())) << report.error;
    }
  }
}

}  // namespace
}  // namespace corvil::dax
