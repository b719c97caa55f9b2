// Kermit through the real corvil, driven by its script, against gkermit and
// C-Kermit on the far end of a pty pair: both directions, lines of 8 and 7
// bits, the parameter sets of the Kermit dialog checked against what
// C-Kermit says it used, a damaging line and the user's cancel.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <tuple>

#include "resources/ids.h"
#include "tests/e2e/harness.h"
#include "tests/workers/kermit/kermit_peer.h"
#include "tests/workers/xyzmodem/relay.h"
#include "workers/engine/local_name.h"

namespace corvil::e2e {
namespace {

namespace fs = std::filesystem;
using corvil::testing::Damage;
using corvil::testing::difference;
using corvil::testing::KermitPeer;
using corvil::testing::PeerKind;
using corvil::testing::PeerOptions;
using corvil::testing::randomBytes;
using corvil::testing::Relay;
using corvil::testing::StatisticsLine;

struct Case {
  const char* label;
  PeerKind peer;
  bool download;
  std::string name;
  std::string data;
  bool sevenBit = false;
  // Lines added to the default entry, and the dialog's actions before OK.
  std::string ini;
  std::string dialog;
  // What C-Kermit's statistics must say ("label" "text"), when it is the peer.
  std::vector<std::pair<std::string, std::string>> reported;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

class RunDir : public LineRun {
 public:
  explicit RunDir(const std::string& name) : LineRun("kermit-" + name), far(dir / "far-end") {
    fs::create_directories(work);
    fs::create_directories(far);
  }
  void Settings(const std::string& port, const Case& c) const {
    std::string ini = IniWithWorkDir(port, work);
    if (c.sevenBit) ini.replace(ini.find("9600,N,8,1"), 10, "9600,E,7,1");
    LineRun::Settings(ini + c.ini);
  }
  const fs::path far;
};

// The steps of a run: Kermit chosen in the protocol menu (its dialog
// answered), then "Réception de fichier" or "Envoi de fichier".
std::string Steps(const Case& c, const fs::path& upload, const std::string& whileRunning = "",
                  const std::string& afterwards = "wait 0.5\n") {
  std::string s = std::string(kStartOnDefaultEntry) + "command " +
                  std::to_string(cmd::ProtoKermit) + "\n" + "dialog " +
                  std::to_string(dlg::KermitParameters) + " " + c.dialog + " press 1\n";
  s += c.download ? "command 114\n" : "command 108\nfile-dialog " + Quoted(upload.string()) + "\n";
  return s + "wait 1\n" + whileRunning + "wait-idle 60\n" + afterwards + "quit\n";
}

std::string ReadyLine(const Case& c) {
  return std::string("transfer ") + (c.download ? "receive " : "send ") +
         std::to_string(cmd::ProtoKermit) + ": started";
}

PeerOptions Options(const Case& c, const std::string& line) {
  PeerOptions o;
  o.evenParity = c.sevenBit;
  o.line = line;
  return o;
}

// corvil and the far end of one run, started in the order a user keeps: a
// receiver is there first, as it is started before the upload (and C-Kermit
// empties its line when it opens it); a sender comes once corvil waits.
struct Transfer {
  std::unique_ptr<KermitPeer> peer;
  std::unique_ptr<Corvil> corvil;
  // Empty when both came up, else what did not.
  std::string Start(const Case& c, const RunDir& run, const std::string& line,
                    const std::string& steps) {
    auto startPeer = [&] {
      peer = std::make_unique<KermitPeer>(c.peer, run.far.string(), c.download ? c.name : "",
                                          Options(c, line));
      return peer->waitReady();
    };
    if (!c.download && !startPeer()) return "the receiver did not start";
    corvil = std::make_unique<Corvil>(run.dir, steps);
    if (!WaitForText(run.dir / "run.log", ReadyLine(c), 15)) return "no transfer: " + run.Log();
    if (c.download && !startPeer()) return "the sender did not start";
    return "";
  }
};

class CorvilKermit : public ::testing::TestWithParam<Case> {};

TEST_P(CorvilKermit, MovesTheFileExactly) {
  const Case& c = GetParam();
  RunDir run(c.label);
  ASSERT_TRUE(run.ok());
  run.Settings(run.line.near_path(), c);
  WriteAll((c.download ? run.far : run.dir) / c.name, c.data);
  Transfer t;
  ASSERT_EQ(t.Start(c, run, (run.dir / "far").string(), Steps(c, run.dir / c.name)), "");
  const Outcome o = t.corvil->Wait(90);
  int status = -1;
  EXPECT_TRUE(t.peer->waitExit(15000, &status)) << t.peer->output();
  EXPECT_EQ(status, 0) << t.peer->output();
  const std::string log = run.Log();
  EXPECT_EQ(o.status, 0) << log;
  EXPECT_NE(log.find(c.download ? "transfer dialog 17: Kermit : Réception de fichier"
                                : "transfer dialog 18: Kermit : Envoi de fichier"),
            std::string::npos)
      << log;
  const std::string worker = run.WorkerLog();
  EXPECT_EQ(
      worker.rfind(c.download ? "Download Kermit started at " : "Upload Kermit started at ", 0), 0u)
      << worker;
  EXPECT_NE(worker.find(c.download ? "Download Kermit ended at " : "Upload Kermit ended at "),
            std::string::npos)
      << worker;
  const fs::path at = c.download ? run.work / worker::LocalFileName(c.name) : run.far / c.name;
  EXPECT_EQ(difference(ReadAll(at), c.data), "") << at << "\n" << worker;
  if (c.peer == PeerKind::CKermit) {
    for (const auto& [label, text] : c.reported)
      EXPECT_NE(StatisticsLine(t.peer->output(), label).find(text), std::string::npos)
          << label << " " << text << "\n"
          << t.peer->output();
  }
}

std::string EveryByte() {
  std::string s;
  for (int round = 0; round < 2; ++round)
    for (int b = 0; b < 256; ++b) s.append(round == 0 ? 1u : 4u, static_cast<char>(b));
  return s;
}

const std::string kBinary = randomBytes(40000, 5);
const std::string kText = [] {
  std::string s;
  for (int i = 0; i < 300; ++i) s += "Ligne " + std::to_string(i) + " du fichier texte\n";
  return s;
}();
const std::string kAccented = "Relev\xC3\xA9 de compte \xC3\xA0 jour.bin";

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (PeerKind k : {PeerKind::GKermit, PeerKind::CKermit}) {
    const std::string peer = k == PeerKind::GKermit ? "GKermit" : "CKermit";
    for (bool down : {true, false}) {
      const std::string dir = down ? "Download" : "Upload";
      auto add = [&](const std::string& label, std::string name, std::string data,
                     bool sevenBit = false) {
        Case c{nullptr, k, down, std::move(name), std::move(data), sevenBit, "", "", {}};
        static std::set<std::string> labels;
        c.label = labels.insert(peer + dir + label).first->c_str();
        if (k == PeerKind::CKermit)
          c.reported = {{"8th bit prefixing", sevenBit ? ": yes" : ": no"}};
        cases.push_back(c);
      };
      add("Binary", "donnees.bin", kBinary);
      add("BinarySevenBitEven", "sept.bin", kBinary, true);
      add("Text", "texte.txt", kText);
      add("EveryByte", "octets.bin", EveryByte());
      add("Empty", "vide.bin", "");
      add("LongName", std::string(100, 'L') + ".dat", "x");
      // gkermit drops the bytes of a name that are not ASCII.
      add("SpacesAndAccents", k == PeerKind::GKermit ? "Releve de compte.bin" : kAccented,
          randomBytes(5000, 9));
    }
  }
  // Parameter sets of the dialog, each checked against C-Kermit's account.
  auto param = [&](const char* label, bool down, std::string ini, std::string dialog,
                   std::vector<std::pair<std::string, std::string>> reported) {
    Case c{label, PeerKind::CKermit, down, "params.bin", kBinary, false, "", "", {}};
    c.ini = std::move(ini);
    c.dialog = std::move(dialog);
    c.reported = std::move(reported);
    cases.push_back(c);
  };
  param("LongPacketsOf1024", true, "", "select 810 \"1024\"", {{"packet length", "1022 (send)"}});
  param("LongPacketsOf1000", true, "KermitReceiveMaxsize=1000\n", "",
        {{"packet length", "998 (send)"}});
  param("TwelveBitCheckDownload", true, "", "select 819 \"12-bit\"",
        {{"block check type used", ": 2"}});
  param("SixBitCheckUpload", false, "", "select 809 \"6-bit\"", {{"block check type used", ": 1"}});
  param("ThreeCharCrcUpload", false, "", "", {{"block check type used", ": 3"}});
  param("PaddingOf3Download", true, "KermitReceivePadcount=3\n", "", {});
  param("PaddingOf3Upload", false, "KermitSendPadcount=3\n", "", {});
  param("OtherPrefixesUpload", false, "", "select 804 \"!\" select 806 \"%\"",
        {{"compression", "yes [%]"}});
  param("NoRepeatsDownload", true, "", "select 816 \"No\"", {{"compression", "no"}});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Peers, CorvilKermit, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.label); });

// A relay between corvil and C-Kermit drops and flips bytes: the file
// arrives exact, or the worker logs its failure and what was kept is the
// start of the file.
class CorvilKermitDamaged : public ::testing::TestWithParam<std::tuple<bool, unsigned>> {};

TEST_P(CorvilKermitDamaged, DeliversTheExactFileOrFailsCleanly) {
  const auto [download, seed] = GetParam();
  Case c{
      "damaged", PeerKind::CKermit, download, "abime.bin", randomBytes(60000, seed), false, "", "",
      {}};
  RunDir run(std::string("damaged-") + (download ? "down" : "up") + std::to_string(seed));
  ASSERT_TRUE(run.ok());
  run.Settings(run.line.near_path(), c);
  Damage damage;
  damage.drop = 1.0 / 4000;
  damage.flip = 1.0 / 4000;
  // The relay's first side is corvil's; the damage is on what the sender sends.
  Relay relay((run.dir / "far").string(), download ? Damage{} : damage,
              download ? damage : Damage{}, seed);
  ASSERT_TRUE(relay.ok());
  WriteAll((download ? run.far : run.dir) / c.name, c.data);
  Transfer t;
  ASSERT_EQ(t.Start(c, run, relay.enginePath(), Steps(c, run.dir / c.name)), "");
  EXPECT_EQ(t.corvil->Wait(120).status, 0) << run.Log();
  EXPECT_TRUE(t.peer->waitExit(30000)) << t.peer->output();
  EXPECT_GT(relay.damaged(), 0);
  const std::string worker = run.WorkerLog();
  const std::string got = ReadAll(download ? run.work / "ABIME.BIN" : run.far / c.name);
  if (worker.find(download ? "Download Kermit ended at " : "Upload Kermit ended at ") !=
      std::string::npos) {
    EXPECT_EQ(difference(got, c.data), "") << worker;
    // Damage was seen and mended: by corvil's worker in a download, by
    // C-Kermit in an upload.
    if (download) {
      EXPECT_TRUE(worker.find("bad ") != std::string::npos ||
                  worker.find("Time out") != std::string::npos)
          << worker;
    } else {
      EXPECT_EQ(StatisticsLine(t.peer->output(), "damaged packets rec'd").find(": 0"),
                std::string::npos)
          << t.peer->output();
    }
  } else {
    EXPECT_NE(worker.find("Too many retries\r\n"), std::string::npos) << worker;
    if (download) {
      EXPECT_EQ(difference(got, c.data.substr(0, got.size())), "") << "what was kept is right";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(CKermit, CorvilKermitDamaged,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(1u, 2u)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "Download" : "Upload") +
                                  std::to_string(std::get<1>(info.param));
                         });

// A relay that passes what the sender sends at `rate` bytes a second, so
// that a transfer lasts long enough to be interrupted.
Relay PacedRelay(const RunDir& run, bool download, long rate) {
  Damage paced;
  paced.bytesPerSecond = rate;
  return Relay((run.dir / "far").string(), download ? Damage{} : paced, download ? paced : Damage{},
               1);
}

// The user cancels in the middle of a paced transfer: the worker logs it,
// and C-Kermit is told with an error packet and ends.
class CorvilKermitCancel : public ::testing::TestWithParam<bool> {};

TEST_P(CorvilKermitCancel, TheFarEndGetsTheErrorPacket) {
  const bool download = GetParam();
  Case c{"cancel", PeerKind::CKermit, download, "long.bin", randomBytes(1000000, 3), false, "", "",
         {}};
  RunDir run(std::string("cancel-") + (download ? "down" : "up"));
  ASSERT_TRUE(run.ok());
  run.Settings(run.line.near_path(), c);
  Relay relay = PacedRelay(run, download, 50000);
  ASSERT_TRUE(relay.ok());
  WriteAll((download ? run.far : run.dir) / c.name, c.data);
  // corvil stays a moment after the transfer, as a user would, for the line
  // to carry the error packet (closing the port drops what it still holds).
  Transfer t;
  ASSERT_EQ(t.Start(c, run, relay.enginePath(),
                    Steps(c, run.dir / c.name, "wait 2\nkey Escape\n", "wait 3\n")),
            "");
  EXPECT_EQ(t.corvil->Wait(60).status, 0) << run.Log();
  EXPECT_TRUE(t.peer->waitExit(20000)) << t.peer->output();
  const std::string worker = run.WorkerLog();
  EXPECT_NE(worker.find("User abort\r\n"), std::string::npos) << worker;
  EXPECT_NE(worker.find(download ? "Download Kermit aborted at " : "Upload Kermit aborted at "),
            std::string::npos)
      << worker;
  EXPECT_NE(t.peer->output().find("USER ABORT"), std::string::npos) << t.peer->output();
  EXPECT_NE(StatisticsLine(t.peer->output(), "status").find("FAILURE"), std::string::npos)
      << t.peer->output();
}

INSTANTIATE_TEST_SUITE_P(CKermit, CorvilKermitCancel, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "Download" : "Upload");
});

// The worker killed in the middle of a paced transfer: the host sends the
// far end the error packet the worker would have sent, in the sequence and
// check the far end waits for, so that it ends at once instead of through
// its retries; the user is told and the log's entry is ended.
class CorvilKermitKilledWorker : public ::testing::TestWithParam<std::tuple<PeerKind, bool>> {};

TEST_P(CorvilKermitKilledWorker, TheFarEndGetsTheErrorPacket) {
  const auto [kind, download] = GetParam();
  Case c{"killed", kind, download, "long.bin", randomBytes(2000000, 4), false, "", "", {}};
  RunDir run(std::string("killed-") + (kind == PeerKind::CKermit ? "c-" : "g-") +
             (download ? "down" : "up"));
  ASSERT_TRUE(run.ok());
  run.Settings(run.line.near_path(), c);
  Relay relay = PacedRelay(run, download, 100000);
  ASSERT_TRUE(relay.ok());
  WriteAll((download ? run.far : run.dir) / c.name, c.data);
  Transfer t;
  ASSERT_EQ(t.Start(c, run, relay.enginePath(),
                    Steps(c, run.dir / c.name, "message-box ok\n", "wait 2\n")),
            "");
  ASSERT_TRUE(
      WaitForText(run.dir / "run.log", download ? "transfer dialog 17" : "transfer dialog 18", 15))
      << run.Log();
  std::this_thread::sleep_for(std::chrono::seconds(2));  // well into the file
  const std::vector<pid_t> workers = t.corvil->Children("cvilkerm");
  ASSERT_EQ(workers.size(), 1u);
  ASSERT_EQ(kill(workers[0], SIGKILL), 0);
  // Without the error packet the far end waits out its retries (minutes).
  int status = 0;
  EXPECT_TRUE(t.peer->waitExit(15000, &status)) << t.peer->output();
  EXPECT_NE(status, 0) << t.peer->output();
  EXPECT_EQ(t.corvil->Wait(60).status, 0) << run.Log();
  if (kind == PeerKind::CKermit) {  // gkermit does not show the reason
    EXPECT_NE(t.peer->output().find("ABNORMALLY TERMINATED"), std::string::npos)
        << t.peer->output();
  }
  EXPECT_NE(run.Log().find("message-box: Le transfert a \xC3\xA9t\xC3\xA9 interrompu"),
            std::string::npos)
      << run.Log();
  EXPECT_NE(run.WorkerLog().find("Abnormally terminated at "), std::string::npos)
      << run.WorkerLog();
}

INSTANTIATE_TEST_SUITE_P(
    Peers, CorvilKermitKilledWorker,
    ::testing::Combine(::testing::Values(PeerKind::CKermit, PeerKind::GKermit), ::testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param) == PeerKind::CKermit ? "CKermit" : "GKermit") +
             (std::get<1>(info.param) ? "Download" : "Upload");
    });

}  // namespace
}  // namespace corvil::e2e
