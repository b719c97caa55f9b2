// corvil's transfer settings as a user sets them: the Kermit parameters of
// the entry, the two work directories, and a file dropped on the chooser of
// the file to send.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "tests/e2e/harness.h"

namespace corvil::e2e {
namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(TransferSettings, TheKermitDialogShowsStoresAndCancels) {
  LineRun run("kermit-dialog");
  ASSERT_TRUE(run.ok());
  // A default written out, two values of the user's own, one not offered.
  run.LineSettings(
      "KermitSendTimeout=30\nKermitReceiveMaxsize=1024\nKermitSendQuote=$\n"
      "KermitReceivePadcount=7\n");
  run.Start(std::string(kStartOnDefaultEntry) +
            "command 319\n"
            "dump-dialog 28 shown.txt\n"
            "dialog 28 select 800 \"64\" press 1038 press 2\n"
            "wait 0.3\n"
            "dump-menu cancelled.txt\n"
            "command 319\n"
            "dialog 28 select 800 \"64\" select 810 \"80\" select 819 \"12-bit\" press 1\n"
            "wait 0.3\n"
            "dump-menu chosen.txt\n"
            "quit\n");
  const Outcome o = run.Wait(30);
  const std::string log = run.Log();
  EXPECT_EQ(o.status, 0) << log;

  // Each list shows the stored value, else the default.
  const std::string shown = run.Read("shown.txt");
  for (const char* want : {"800 combo \"80\" enabled visible - 2 \"80\"",
                           "801 combo \"30\" enabled visible - 6 \"30\"",
                           "802 combo \"0/1\" enabled visible - 0 \"0/1\"",
                           "803 combo \"0/D\" enabled visible - 12 \"0/D\"",
                           "804 combo \"$\" enabled visible - 3 \"$\"",
                           "809 combo \"CRC\" enabled visible - 2 \"CRC\"",
                           "810 combo \"1024\" enabled visible - 6 \"1024\"",
                           "817 combo \"7\" enabled visible - 10 \"7\"",
                           "818 combo \"0/0\" enabled visible - 0 \"0/0\""})
    EXPECT_TRUE(Has(shown, want)) << want << "\n" << shown;
  EXPECT_TRUE(Has(log, "help: file://")) << log;
  EXPECT_TRUE(Has(log, "CORVIL.html#context-18")) << log;

  // Annuler: the protocol stays DAX.
  const std::string cancelled = run.Read("cancelled.txt");
  EXPECT_TRUE(Has(cancelled, "330 \"&DAX\" enabled checked")) << cancelled;
  EXPECT_TRUE(Has(cancelled, "319 \"&Kermit ...\" enabled unchecked")) << cancelled;

  // OK: the chosen values stored, the defaults removed, the others kept.
  const std::string chosen = run.Read("chosen.txt");
  EXPECT_TRUE(Has(chosen, "319 \"&Kermit ...\" enabled checked")) << chosen;
  const std::string ini = ReadAll(run.home / "CORVIL.INI");
  EXPECT_TRUE(Has(ini, "KermitSendMaxsize=64\n")) << ini;
  EXPECT_TRUE(Has(ini, "KermitReceiveChecksum=12-bit\n")) << ini;
  EXPECT_TRUE(Has(ini, "KermitSendQuote=$\n")) << ini;
  EXPECT_TRUE(Has(ini, "KermitReceivePadcount=7\n")) << ini;
  EXPECT_TRUE(Has(ini, "Protocol=319\n")) << ini;
  EXPECT_FALSE(Has(ini, "KermitSendTimeout")) << ini;
  EXPECT_FALSE(Has(ini, "KermitReceiveMaxsize")) << ini;
  // Twenty keys at most, each once.
  size_t keys = 0;
  for (size_t at = ini.find("\nKermit"); at != std::string::npos; at = ini.find("\nKermit", at + 1))
    ++keys;
  EXPECT_EQ(keys, 4u) << ini;
}

TEST(TransferSettings, TheChosenWorkDirectoriesAreStoredAndUsedAtOnce) {
  LineRun run("work-dirs");
  ASSERT_TRUE(run.ok());
  // Names that Windows-1252 cannot spell, hand-set and chosen.
  const fs::path first =
      run.dir / "\xD0\xB7\xD0\xB0\xD0\xB3\xD1\x80\xD1\x83\xD0\xB7\xD0\xBA\xD0\xB8";
  const fs::path chosen = run.dir / "\xD0\xBA\xD0\xB0\xD1\x82\xD0\xB0\xD0\xBB\xD0\xBE\xD0\xB3";
  const fs::path ite = run.dir / "ite";
  for (const fs::path& d : {first, chosen, ite}) fs::create_directories(d);
  run.Settings(IniWithWorkDir(run.line.near_path(), first));
  const std::string data = RandomBytes(3 * 2048 + 100, 21);
  WriteAll(run.dir / "source.bin", data);
  run.Start(std::string(kStartOnDefaultEntry) +
            "command 110\n"
            "dialog 19 press 1038\n"
            "file-dialog \"" +
            chosen.filename().string() +
            "\"\n"
            "command 115\n"
            "dialog 19 press 1038\n"
            "file-dialog cancel\n"
            "command 115\n"
            "file-dialog \"ite\"\n"
            "command 318\n"
            "command 114\n"
            "wait 1\n"
            "wait-idle 40\n"
            "command 110\n"
            "file-dialog cancel\n"
            "command 115\n"
            "file-dialog cancel\n"
            "command 107\n"
            "file-dialog cancel\n"
            "quit\n");
  ASSERT_TRUE(WaitForText(run.dir / "run.log", "transfer receive 318: started", 15)) << run.Log();
  PeerOnPty sender(run.dir / "far", std::string(LINE_SENDER) + " --file source.bin --name data.bin",
                   run.dir);
  const Outcome o = run.Wait(60);
  const std::string log = run.Log();
  EXPECT_EQ(o.status, 0) << log;

  // The chooser of template 19, its help topic that of its command.
  const size_t help10 = log.find("CORVIL.html#context-10");
  ASSERT_NE(help10, std::string::npos) << log;
  EXPECT_NE(log.find("CORVIL.html#context-19", help10), std::string::npos) << log;
  // Stored at once, the ITE directory with its separator.
  const std::string ini = ReadAll(run.home / "CORVIL.INI");
  EXPECT_TRUE(Has(ini, "WorkDir=" + chosen.string() + "\n")) << ini;
  EXPECT_TRUE(Has(ini, "ITEWorkDir=" + ite.string() + "/\n")) << ini;
  // The worker that started next received into the new directory.
  const std::string got = ReadAll(chosen / "DATA.BIN");
  EXPECT_EQ(got.size(), data.size()) << log;
  EXPECT_TRUE(got == data);
  EXPECT_FALSE(fs::exists(first / "DATA.BIN"));
  // Each chooser starts where the last choice put it; the ITE chooser
  // follows the work directory until it has one of its own, and the
  // capture's starts in the work directory.
  std::vector<std::string> starts;
  const std::string mark = "file-dialog in ";
  for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1))
    starts.push_back(log.substr(at + mark.size(), log.find('\n', at) - at - mark.size()));
  EXPECT_EQ(starts, (std::vector<std::string>{first.string(), chosen.string(), chosen.string(),
                                              chosen.string(), ite.string(), chosen.string()}))
      << log;
}

TEST(TransferSettings, AFileDroppedOnTheSendChooserIsSent) {
  LineRun run("drop-upload");
  ASSERT_TRUE(run.ok());
  fs::create_directories(run.dir / "far-end");
  run.WorkDirSettings();
  const std::string data = RandomBytes(64 * 1024 + 3, 9);
  WriteAll(run.dir / "dropped.bin", data);
  PeerOnPty receiver(run.dir / "far", "rz -y -q", run.dir / "far-end");
  run.Start(std::string(kStartOnDefaultEntry) +
            "command 325\n"
            "command 108\n"
            "file-drop \"dropped.bin\"\n"
            "wait 1\n"
            "wait-idle 40\n"
            "quit\n");
  const Outcome o = run.Wait(60);
  const std::string log = run.Log();
  EXPECT_EQ(o.status, 0) << log;
  // The chooser starts in the work directory; the file dropped is sent.
  EXPECT_TRUE(Has(log, "file-drop in " + (run.work).string() + "\n")) << log;
  EXPECT_TRUE(Has(log, "transfer send 325: started")) << log;
  EXPECT_TRUE(Has(log, "transfer ended")) << log;
  const std::string got = ReadAll(run.dir / "far-end" / "dropped.bin");
  EXPECT_EQ(got.size(), data.size()) << log;
  EXPECT_TRUE(got == data);
}

// A named pipe chosen as the file to send is refused at once with the
// message of a file that cannot be opened; the program goes on.
TEST(TransferSettings, ANamedPipeChosenToSendIsRefused) {
  LineRun run("send-pipe");
  ASSERT_TRUE(run.ok());
  run.WorkDirSettings();
  ASSERT_EQ(mkfifo((run.dir / "pipe").c_str(), 0600), 0);
  run.Start(std::string(kStartOnDefaultEntry) +
            "command 325\n"
            "command 108\n"
            "file-dialog \"" +
            (run.dir / "pipe").string() +
            "\"\n"
            "message-box ok\n"
            "quit\n");
  const Outcome o = run.Wait(30);
  const std::string log = run.Log();
  EXPECT_EQ(o.status, 0) << log;
  EXPECT_TRUE(Has(log, "Impossible d'ouvrir le fichier")) << log;
  EXPECT_FALSE(Has(log, "transfer send 325: started")) << log;
}

}  // namespace
}  // namespace corvil::e2e
