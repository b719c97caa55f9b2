// The engine against gkermit and C-Kermit over ptys, both directions: the
// files of the table arrive byte for byte, with the local name rule on our
// side and the name as sent on theirs.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/workers/kermit/kermit_peer.h"
#include "tests/workers/xyzmodem/pty_link.h"
#include "tests/workers/xyzmodem/relay.h"
#include "workers/engine/local_name.h"
#include "workers/kermit/transfer.h"

namespace corvil::testing {
namespace {

// `label` ends up in the test's name and in its directory, so it must be made of letters and
// digits and be unique in the table.
struct FileCase {
  const char* label;
  std::string name;
  std::string data;
  bool sevenBit;
  // gkermit drops the bytes of a name that are not ASCII: it gets its own.
  std::string gkermitName;
};

// The middle round repeats each byte five times, long enough for the repeat prefix, while the
// other two hold single bytes: 256 + 1280 + 256 = 1792 bytes.
std::string EveryByte() {
  std::string s;
  for (int round = 0; round < 3; ++round)
    for (int b = 0; b < 256; ++b)
      s.append(static_cast<std::size_t>(round == 1 ? 5 : 1), static_cast<char>(b));
  return s;
}

std::string Text() {
  std::string s;
  for (int i = 0; i < 400; ++i) s += "Ligne " + std::to_string(i) + " : le texte d'un fichier\r\n";
  return s;
}

// Each run points into this table, so it must live as long as the tests do. The empty file checks
// a transfer without data, and the long name has 114 characters, more than the 94 that a short
// packet's length can count.
const FileCase kFiles[] = {
    {"Binary", "data.bin", randomBytes(30011, 1), false, ""},
    {"BinarySevenBit", "data7.bin", randomBytes(20011, 2), true, ""},
    {"Text", "notes.txt", Text(), false, ""},
    {"EveryByte", "all.bin", EveryByte(), false, ""},
    {"Empty", "empty.dat", "", false, ""},
    {"LongName", std::string(110, 'n') + ".txt", "long name\n", false, ""},
    {"SpacesAndAccents", "\xC3\xA9t\xC3\xA9 \xC3\xA0 la plage.txt", randomBytes(3000, 3), false,
     "a la plage.txt"},
};

// One file with one peer. name() is the name on disk at the sending side, and it refers to a
// string of the table, not to a copy.
struct PeerRun {
  PeerKind peer;
  const FileCase* file;
  const std::string& name() const {
    return peer == PeerKind::GKermit && !file->gkermitName.empty() ? file->gkermitName : file->name;
  }
};

std::string Name(const PeerRun& r) {
  return std::string(r.peer == PeerKind::GKermit ? "GKermit" : "CKermit") + r.file->label;
}

std::string Label(const ::testing::TestParamInfo<PeerRun>& info) { return Name(info.param); }

// Two programs times seven files: 14 runs for each direction.
std::vector<PeerRun> AllRuns() {
  std::vector<PeerRun> runs;
  for (PeerKind k : {PeerKind::GKermit, PeerKind::CKermit})
    for (const FileCase& f : kFiles) runs.push_back({k, &f});
  return runs;
}

// A fresh pair of directories, so that the same name on both sides cannot mix up the copy sent and
// the copy received. `link` is declared after `peer` and so is destroyed first, while the peer
// still exists.
struct Rig {
  explicit Rig(const std::string& name) {
    const std::string base = freshDir("kermit_" + name);
    peerDir = base + "/peer";
    workDir = base + "/work";
    std::filesystem::create_directories(peerDir);
    std::filesystem::create_directories(workDir);
  }
  // The order matters: the pty to open may not exist until waitReady returns true, and for
  // C-Kermit that call also starts the program. On false, `link` is left empty.
  bool Start(PeerKind kind, const std::string& send, const PeerOptions& options = {}) {
    peer = std::make_unique<KermitPeer>(kind, peerDir, send, options);
    if (!peer->waitReady()) return false;
    const int fd = PtyLink::openRaw(peer->ptyPath());
    if (fd < 0) return false;
    link = std::make_unique<PtyLink>(fd);
    link->workDir = workDir;
    return true;
  }
  // Waits for the peer to exit and keeps emptying the line meanwhile: a program that still writes
  // would otherwise block on a full pty and never end. Each round counts as 5 ms, whatever the
  // reading takes.
  bool PeerEnded(int ms = 20000) {
    for (int waited = 0; waited < ms; waited += 5) {
      if (peer->waitExit(5)) return true;
      while (link && link->pollLinkByte() >= 0) {
      }
    }
    return false;
  }
  std::string peerDir, workDir;
  std::unique_ptr<KermitPeer> peer;
  std::unique_ptr<PtyLink> link;
};

// Note the inversion: the table speaks of a line of 7 bits, the engine of a line of 8.
kermit::TransferParams Params(bool receive, bool sevenBit) {
  kermit::TransferParams p;
  p.receive = receive;
  p.eightBitLine = !sevenBit;
  // C-Kermit empties its line once it has opened it, which may take our
  // first send-init with it: a short time-out keeps the test short.
  p.sendSet.timeout = 2;
  return p;
}

// C-Kermit says whether the 8th bit was prefixed: on the line of 7 bits only.
void ExpectPrefixing(const PeerRun& r, const std::string& output) {
  // An empty file has no data to prefix, and only C-Kermit is asked for its statistics. If the
  // line is missing from the output, StatisticsLine returns an empty string and the check fails.
  if (r.peer != PeerKind::CKermit || r.file->data.empty()) return;
  const std::string line = StatisticsLine(output, "8th bit prefixing");
  EXPECT_NE(line.find(r.file->sevenBit ? ": yes" : ": no"), std::string::npos) << output;
}

// The fixtures hold nothing; two types are needed so that each direction is a suite of its own
// with the same runs.
class Download : public ::testing::TestWithParam<PeerRun> {};
class Upload : public ::testing::TestWithParam<PeerRun> {};

TEST_P(Download, ArrivesWhole) {
  const PeerRun& r = GetParam();
  Rig rig("down_" + Name(r));
  writeFile(rig.peerDir + "/" + r.name(), r.file->data);
  PeerOptions options;
  // Even parity takes the 8th bit on the peer's side, and Params must be given the same choice so
  // that both ends see the same line.
  options.evenParity = r.file->sevenBit;
  ASSERT_TRUE(rig.Start(r.peer, r.name(), options));
  EXPECT_TRUE(kermit::RunTransfer(*rig.link, Params(true, r.file->sevenBit)))
      << rig.link->logText() << rig.peer->output();
  // The peer has to be gone before its output is read, as C-Kermit prints its statistics after the
  // transfer.
  EXPECT_TRUE(rig.PeerEnded()) << rig.peer->output();
  // The file is looked for under the name that the engine's own rule makes of the one sent, not
  // under the name sent.
  const std::string local = worker::LocalFileName(r.name());
  EXPECT_EQ(difference(readFile(rig.workDir + "/" + local), r.file->data), "") << local;
  const std::string log = rig.link->logText();
  EXPECT_EQ(log.rfind("Download Kermit started at ", 0), 0u) << log;
  EXPECT_NE(log.find("Receiving file " + rig.workDir + "/" + local + "\r\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("Download Kermit ended at "), std::string::npos) << log;
  // The last progress reported must be the size of the whole file, 0 for the empty one.
  EXPECT_EQ(rig.link->lastDone, static_cast<long>(r.file->data.size()));
  ExpectPrefixing(r, rig.peer->output());
}

TEST_P(Upload, ArrivesWhole) {
  const PeerRun& r = GetParam();
  Rig rig("up_" + Name(r));
  writeFile(rig.workDir + "/" + r.name(), r.file->data);
  PeerOptions options;
  options.evenParity = r.file->sevenBit;
  // An empty name makes the peer receive. Start also creates the link, so the upload's directory
  // and name can only be set after it.
  ASSERT_TRUE(rig.Start(r.peer, "", options));
  rig.link->uploadDir = rig.workDir;
  rig.link->uploadName = r.name();
  EXPECT_TRUE(kermit::RunTransfer(*rig.link, Params(false, r.file->sevenBit)))
      << rig.link->logText() << rig.peer->output();
  EXPECT_TRUE(rig.PeerEnded()) << rig.peer->output();
  // The peer stores the file under the name as sent; no local rule applies here.
  EXPECT_EQ(difference(readFile(rig.peerDir + "/" + r.name()), r.file->data), "");
  const std::string log = rig.link->logText();
  const std::string path = rig.workDir + "/" + r.name();
  EXPECT_EQ(log.rfind("Upload Kermit started at ", 0), 0u) << log;
  // The lines are searched as one string, which also proves that they come in this order with
  // nothing between them.
  EXPECT_NE(log.find("Sending file " + path + "\r\nclosing " + path +
                     "\r\ngetting next file\r\nUpload Kermit ended at "),
            std::string::npos)
      << log;
  ExpectPrefixing(r, rig.peer->output());
}

INSTANTIATE_TEST_SUITE_P(Peers, Download, ::testing::ValuesIn(AllRuns()), Label);
INSTANTIATE_TEST_SUITE_P(Peers, Upload, ::testing::ValuesIn(AllRuns()), Label);

}  // namespace
}  // namespace corvil::testing

namespace corvil::testing {
namespace {

// The block check that a receive asks for is the one C-Kermit uses.
TEST(CKermitChecks, EachTypeAskedForIsUsed) {
  // The receiver answers the send-init, and the side that answers chooses the check, so setting it
  // on our side is enough.
  for (int type : {1, 2, 3}) {
    Rig rig("check" + std::to_string(type));
    const std::string data = randomBytes(9000, 40 + type);
    writeFile(rig.peerDir + "/c.bin", data);
    ASSERT_TRUE(rig.Start(PeerKind::CKermit, "c.bin"));
    kermit::TransferParams p = Params(true, false);
    p.receiveSet.checkType = type;
    EXPECT_TRUE(kermit::RunTransfer(*rig.link, p)) << rig.link->logText();
    EXPECT_TRUE(rig.PeerEnded());
    // The local rule stores "c.bin" in capitals.
    EXPECT_EQ(difference(readFile(rig.workDir + "/C.BIN"), data), "");
    EXPECT_NE(StatisticsLine(rig.peer->output(), "block check type used")
                  .find(": " + std::to_string(type)),
              std::string::npos)
        << rig.peer->output();
  }
}

}  // namespace
}  // namespace corvil::testing

namespace corvil::testing {
namespace {

// The user's cancel in the middle of a transfer: the far end is told with
// the error packet and ends at once, in both directions.
TEST(CKermitCancel, TheErrorPacketEndsTheFarEnd) {
  for (bool receive : {true, false}) {
    Rig rig(std::string("cancel_") + (receive ? "down" : "up"));
    // Three million bytes against a cancel after 200000: the transfer is well under way and far
    // from done when it is cut.
    const std::string data = randomBytes(3000000, 77);
    // The file is put on the side that sends: the peer's when we receive, ours when we upload.
    writeFile((receive ? rig.peerDir : rig.workDir) + "/big.bin", data);
    ASSERT_TRUE(rig.Start(PeerKind::CKermit, receive ? "big.bin" : ""));
    rig.link->uploadDir = rig.workDir;
    rig.link->uploadName = "big.bin";
    (receive ? rig.link->cancelAfterReceived : rig.link->cancelAfterSent) = 200000;
    EXPECT_FALSE(kermit::RunTransfer(*rig.link, Params(receive, false)));
    EXPECT_TRUE(rig.PeerEnded(10000)) << rig.peer->output();
    EXPECT_NE(rig.link->logText().find("User abort\r\n"), std::string::npos) << rig.link->logText();
    // The peer prints the text carried by our error packet, so finding it shows that the packet
    // arrived and not just that the line went quiet.
    EXPECT_NE(rig.peer->output().find("USER ABORT"), std::string::npos) << rig.peer->output();
  }
}

}  // namespace
}  // namespace corvil::testing
