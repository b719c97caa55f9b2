// corvil receiving files from a far end: the line protocol started from the
// menu, and a ZModem download the far end starts by itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "tests/e2e/harness.h"

namespace corvil::e2e {
namespace {

namespace fs = std::filesystem;

TEST(CorvilTransfer, TheLineProtocolReceivesAFileChosenFromTheMenu) {
  LineRun run("transfer-line");
  ASSERT_TRUE(run.ok());
  const fs::path down = run.work;
  run.WorkDirSettings();
  // Several blocks of 2048 bytes and a short last one.
  const std::string data = RandomBytes(5 * 2048 + 700, 7);
  WriteAll(run.dir / "source.bin", data);
  run.Start(std::string(kStartOnDefaultEntry) +
            "command 318\n"
            "command 114\n"
            "wait 1\n"
            "wait-idle 40\n"
            "dump-menu menu.txt\n"
            "quit\n");
  ASSERT_TRUE(WaitForText(run.dir / "run.log", "transfer receive 318: started", 10)) << run.Log();
  PeerOnPty sender(
      run.dir / "far",
      std::string(LINE_SENDER) + " --file source.bin --name data.bin --report report.txt", run.dir);
  const Outcome o = run.Wait(60);
  const std::string log = run.Log();
  EXPECT_EQ(o.status, 0) << log;
  // Compared as a whole; the sizes say more than the bytes when it fails.
  const std::string got = ReadAll(down / "DATA.BIN");
  EXPECT_EQ(got.size(), data.size()) << run.Read("report.txt");
  EXPECT_TRUE(got == data);
  EXPECT_NE(log.find("transfer dialog 17:  : Réception de fichier"), std::string::npos) << log;
  EXPECT_NE(log.find("transfer ended"), std::string::npos) << log;
  const std::string worker = run.WorkerLog();
  EXPECT_NE(worker.find("Download started at "), std::string::npos) << worker;
  EXPECT_NE(worker.find("Receiving file " + (down / "DATA.BIN").string() + "\r\n"),
            std::string::npos)
      << worker;
  EXPECT_NE(worker.find("Download ended at "), std::string::npos) << worker;
  // The busy lock is gone once the transfer ended.
  const std::string menu = run.Read("menu.txt");
  const size_t directory = menu.find("  301 \"");
  ASSERT_NE(directory, std::string::npos) << menu;
  EXPECT_NE(menu.substr(directory, menu.find('\n', directory + 1) - directory).find("enabled"),
            std::string::npos)
      << menu;
}

TEST(CorvilTransfer, AZmodemSendFromTheFarEndIsReceivedWithoutTheUser) {
  LineRun run("transfer-zmodem");
  ASSERT_TRUE(run.ok());
  const fs::path down = run.work;
  run.WorkDirSettings();
  const std::string data = RandomBytes(300 * 1024 + 17, 11);
  WriteAll(run.dir / "zsource.bin", data);
  run.Start(std::string(kStartOnDefaultEntry) +
            "wait 0.5\n"
            "wait 3\n"
            "wait-idle 40\n"
            "quit\n");
  ASSERT_TRUE(WaitForText(run.dir / "run.log", "wait 0.5", 10)) << run.Log();
  PeerOnPty sender(run.dir / "far", "sz -q zsource.bin", run.dir);
  const Outcome o = run.Wait(60);
  const std::string log = run.Log();
  EXPECT_EQ(o.status, 0) << log;
  EXPECT_NE(log.find("transfer auto-receive 325: started"), std::string::npos) << log;
  EXPECT_NE(log.find("transfer ended"), std::string::npos) << log;
  // The worker names a download in capitals.
  const std::string got = ReadAll(down / "ZSOURCE.BIN");
  EXPECT_EQ(got.size(), data.size()) << log;
  EXPECT_TRUE(got == data);
  const std::string worker = run.WorkerLog();
  EXPECT_NE(worker.find("Normally terminated at "), std::string::npos) << worker;
}

// How the user cancels: Escape on the page, or "Annuler" in the dialog.
class CorvilTransferCancel : public ::testing::TestWithParam<const char*> {};

TEST_P(CorvilTransferCancel, StopsALineDownloadAndOtherKeysOnlyBeep) {
  LineRun run(std::string("transfer-cancel-") + (GetParam()[0] == 'k' ? "key" : "dialog"));
  ASSERT_TRUE(run.ok());
  run.WorkDirSettings();
  const fs::path down = run.work;
  WriteAll(run.dir / "source.bin", RandomBytes(4 * 2048, 3));
  run.Start(std::string(kStartOnDefaultEntry) +
            "command 318\n"
            "command 114\n"
            "wait 2\n"
            "dump-menu busy.txt\n"
            "type \"a\"\n" +
            std::string(GetParam()) +
            "\n"
            "wait-idle 20\n"
            "quit\n");
  ASSERT_TRUE(WaitForText(run.dir / "run.log", "transfer receive 318: started", 10)) << run.Log();
  // The far end goes silent after the first block, as a line that hangs.
  PeerOnPty sender(run.dir / "far",
                   std::string(LINE_SENDER) + " --file source.bin --name data.bin --stall-block 1",
                   run.dir);
  const Outcome o = run.Wait(40);
  const std::string log = run.Log();
  EXPECT_EQ(o.status, 0) << log;
  const size_t typed = log.find("type \"a\"");
  ASSERT_NE(typed, std::string::npos) << log;
  EXPECT_NE(log.find("beep", typed), std::string::npos) << log;
  EXPECT_NE(log.find("transfer cancelled", typed), std::string::npos) << log;
  EXPECT_NE(log.find("transfer ended", typed), std::string::npos) << log;
  const std::string worker = run.WorkerLog();
  EXPECT_NE(worker.find("Download aborted at "), std::string::npos) << worker;
  // The busy lock while the transfer ran.
  const std::string busy = ReadAll(run.dir / "busy.txt");
  const size_t directory = busy.find("  301 \"");
  ASSERT_NE(directory, std::string::npos) << busy;
  EXPECT_NE(busy.substr(directory, busy.find('\n', directory + 1) - directory).find("greyed"),
            std::string::npos)
      << busy;
}

TEST(CorvilTransfer, QuittingDuringADownloadStopsTheWorker) {
  LineRun run("transfer-quit");
  ASSERT_TRUE(run.ok());
  run.WorkDirSettings();
  WriteAll(run.dir / "source.bin", RandomBytes(4 * 2048, 9));
  run.Start(std::string(kStartOnDefaultEntry) +
            "command 318\n"
            "command 114\n"
            "wait 2\n"
            "quit\n");
  ASSERT_TRUE(WaitForText(run.dir / "run.log", "transfer receive 318: started", 10)) << run.Log();
  PeerOnPty sender(run.dir / "far",
                   std::string(LINE_SENDER) + " --file source.bin --name data.bin --stall-block 1",
                   run.dir);
  EXPECT_EQ(run.Wait(30).status, 0) << run.Log();
  // The worker ends too, and says so in its log.
  EXPECT_TRUE(WaitForText(run.home / "CORVIL.LOG", "Download aborted at ", 10)) << run.WorkerLog();
}

TEST(CorvilTransfer, ALineLostDuringADownloadEndsItAndTheProgramStaysUsable) {
  LineRun run("transfer-lost");
  ASSERT_TRUE(run.ok());
  run.WorkDirSettings();
  WriteAll(run.dir / "source.bin", RandomBytes(4 * 2048, 13));
  run.Start(std::string(kStartOnDefaultEntry) +
            "command 318\n"
            "command 114\n"
            "wait 2\n"
            "wait-idle 30\n"
            "message-box ok\n"
            "dump-menu menu.txt\n"
            "quit\n");
  ASSERT_TRUE(WaitForText(run.dir / "run.log", "transfer receive 318: started", 10)) << run.Log();
  {
    PeerOnPty sender(
        run.dir / "far",
        std::string(LINE_SENDER) + " --file source.bin --name data.bin --stall-block 1", run.dir);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    run.line.Kill();
  }
  const Outcome o = run.Wait(40);
  const std::string log = run.Log();
  EXPECT_EQ(o.status, 0) << log;
  EXPECT_NE(log.find("transfer ended"), std::string::npos) << log;
  EXPECT_TRUE(WaitForText(run.home / "CORVIL.LOG", "Download aborted at ", 10)) << run.WorkerLog();
  // The user is told once.
  const size_t told = log.find("message-box: La liaison");
  ASSERT_NE(told, std::string::npos) << log;
  EXPECT_EQ(log.find("message-box: La liaison", told + 1), std::string::npos) << log;
  // No busy loop while the line is gone.
  EXPECT_LT(o.cpu_seconds, 2.0) << log;
}

INSTANTIATE_TEST_SUITE_P(Ways, CorvilTransferCancel,
                         ::testing::Values("key Escape", "dialog 17 press 2"));

TEST(CorvilTransfer, AZmodemUploadSendsTheFileChosen) {
  LineRun run("transfer-upload");
  ASSERT_TRUE(run.ok());
  run.WorkDirSettings();
  const std::string data = RandomBytes(200 * 1024 + 5, 5);
  WriteAll(run.dir / "upload.bin", data);
  fs::create_directories(run.dir / "far-end");
  PeerOnPty receiver(run.dir / "far", "rz -y -q", run.dir / "far-end");
  run.Start(std::string(kStartOnDefaultEntry) +
            "command 325\n"
            "command 108\n"
            "file-dialog \"" +
            (run.dir / "upload.bin").string() +
            "\"\n"
            "wait 1\n"
            "wait-idle 40\n"
            "quit\n");
  const Outcome o = run.Wait(60);
  const std::string log = run.Log();
  EXPECT_EQ(o.status, 0) << log;
  EXPECT_NE(log.find("transfer send 325: started"), std::string::npos) << log;
  EXPECT_NE(log.find("transfer dialog 18: ZModem : Envoi de fichier"), std::string::npos) << log;
  EXPECT_NE(log.find("transfer ended"), std::string::npos) << log;
  const std::string got = ReadAll(run.dir / "far-end" / "upload.bin");
  EXPECT_EQ(got.size(), data.size()) << log;
  EXPECT_TRUE(got == data);
}

}  // namespace
}  // namespace corvil::e2e
