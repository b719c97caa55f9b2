// The texts of the contract: command lines, start parameters, progress
// texts and percentages, and the registered message numbers.
#include <gtest/gtest.h>

#include <set>

#include "transfer/workerlink/command_line.h"
#include "transfer/workerlink/messages.h"
#include "transfer/workerlink/progress_text.h"
#include "transfer/workerlink/start_params.h"

namespace corvil::transfer {
namespace {

TEST(CommandLine, FormsOfTheWorkers) {
  EXPECT_EQ(TransferCommandLine(WorkerProgram::LineProtocol, 0x1a01, true, 0x1f),
            "CVILOTHR 1a01 1 1f 0");
  EXPECT_EQ(TransferCommandLine(WorkerProgram::Dax, 0x101, false, 3), "CVILTRNS 101 0 3 0");
  EXPECT_EQ(TransferCommandLine(WorkerProgram::XyzModem, 0x101, true, 3), "CVILXYZM 101 1 3 0");
  EXPECT_EQ(TransferCommandLine(WorkerProgram::Kermit, 0x101, false, 3), "CVILKERM 101 0 3 0");
  EXPECT_EQ(JpegCommandLine(0x101, 1, 0xa), "CVILJPEG 101 1 a 0");
  EXPECT_EQ(*ProgramForProtocol(318), WorkerProgram::LineProtocol);
  EXPECT_EQ(*ProgramForProtocol(319), WorkerProgram::Kermit);
  for (int p = 320; p <= 325; ++p) EXPECT_EQ(*ProgramForProtocol(p), WorkerProgram::XyzModem);
  EXPECT_EQ(*ProgramForProtocol(330), WorkerProgram::Dax);
  EXPECT_FALSE(ProgramForProtocol(326));
}

TEST(CommandLine, TheWorkerReadsWhatParsesAndZeroForTheRest) {
  struct Case {
    const char* text;
    uint16_t host;
    int number;
    uint32_t selector, offset;
  } cases[] = {
      {"1a01 1 1f 0", 0x1a01, 1, 0x1f, 0},
      {"", 0, 0, 0, 0},
      {"1a01 1 0 0", 0x1a01, 1, 0, 0},
      {"1a01", 0x1a01, 0, 0, 0},
      {"1a01 x 1f 0", 0x1a01, 0, 0, 0},
      {"zz 1 1f 0", 0, 0, 0, 0},
      {"  203   0   c  10", 0x203, 0, 0xc, 0x10},
  };
  for (const Case& c : cases) {
    const WorkerArguments a = ParseWorkerArguments(c.text);
    EXPECT_EQ(a.hostWindow, c.host) << c.text;
    EXPECT_EQ(a.number, c.number) << c.text;
    EXPECT_EQ(a.selector, c.selector) << c.text;
    EXPECT_EQ(a.offset, c.offset) << c.text;
  }
}

TEST(StartParams, FormattedAndReadBack) {
  StartParams p;
  p.protocol = 318;
  p.receive = true;
  p.speed = 9600;
  p.modemType = 504;
  p.eightBit = true;
  p.entryName =
      "D\xE9"
      "faut";
  const std::string text = FormatStartParams(p);
  EXPECT_EQ(text,
            "318 1 2580 504 1 0 \"D\xE9"
            "faut\"");

  const StartParams six = ParseStartParams(text, false);
  EXPECT_EQ(six.protocol, 318);
  EXPECT_TRUE(six.receive);
  EXPECT_EQ(six.speed, 9600u);
  EXPECT_EQ(six.modemType, 504);
  EXPECT_TRUE(six.eightBit);
  EXPECT_FALSE(six.sound);
  EXPECT_EQ(six.entryName, "");
  EXPECT_EQ(ParseStartParams(text, true).entryName,
            "D\xE9"
            "faut");
  EXPECT_EQ(ParseStartParams("325 0 4b0 502 0 1 \"Mon serveur\"", true).entryName, "Mon serveur");
  // What is missing keeps its default; the modem type is preset to 502.
  const StartParams cut = ParseStartParams("319 1", true);
  EXPECT_EQ(cut.protocol, 319);
  EXPECT_EQ(cut.modemType, 502);
  EXPECT_EQ(ParseStartParams("319 1 4b0 502 0 1 \"open", true).entryName, "open");
}

TEST(ProgressText, FitsTheAreaAndKeepsTheExtension) {
  EXPECT_EQ(FormatProgressText(0, 0, "FILE.ZIP"), "0 0 FILE.ZIP");
  EXPECT_EQ(FormatProgressText(2048, 5000, " "), "2048 5000  ");
  const std::string shortened =
      FormatProgressText(123456, 7654321, "A_VERY_LONG_FILE_NAME_INDEED.TAR");
  EXPECT_LE(shortened.size(), 31u);
  EXPECT_EQ(shortened.substr(0, 15), "123456 7654321 ");
  EXPECT_EQ(shortened.substr(shortened.size() - 5), "~.TAR");
  EXPECT_LE(FormatProgressText(2147483647, 2147483647, "NAME.TXT").size(), 31u);
  EXPECT_LE(FormatProgressText(-9223372036854775807L, -9223372036854775807L, "X").size(), 31u);

  const Progress p = ParseProgressText(shortened);
  EXPECT_EQ(p.done, 123456);
  EXPECT_EQ(p.total, 7654321);
  EXPECT_EQ(p.name, shortened.substr(15));
  EXPECT_EQ(ParseProgressText("5 10  ").name, "");
  EXPECT_EQ(ParseProgressText("5 10 MY FILE.TXT").name, "MY FILE.TXT");
  EXPECT_EQ(ParseProgressText("garbage").done, 0);
}

TEST(ProgressText, PercentTable) {
  struct Case {
    long done, total;
    const char* text;
  } cases[] = {
      {0, 0, "?"},
      {0, 100, "?"},
      {100, 0, "?"},
      {1, 10000, ".0%"},
      {456, 1000, "45.6%"},
      {1000, 1000, "100.0%"},
      {3000, 2000, "100.0%"},
      {1, 3, "33.3%"},
      {2147483647, 2147483647, "100.0%"},
      {2147483646, 2147483647, "99.9%"},
      {-5, 100, "?"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PercentText(c.done, c.total), c.text) << c.done << "/" << c.total;
}

TEST(Messages, FourteenDistinctNumbersSharedByHostAndWorkers) {
  const MessageNumbers host = RegisterAllMessages();
  const uint16_t all[] = {
      host.startJpeg, host.getByte, host.stopJpeg,        host.bitmap,         host.putRow,
      host.putString, host.putByte, host.getUploadName,   host.setUploadName,  host.setName,
      host.start,     host.stop,    host.getDownloadName, host.setDownloadName};
  std::set<uint16_t> seen;
  for (uint16_t n : all) {
    EXPECT_GE(n, 0xC000);
    seen.insert(n);
  }
  EXPECT_EQ(seen.size(), 14u);
  EXPECT_EQ(MessageName("PutString"), "Corvil_PutString");

  const MessageNumbers plain = RegisterWorkerMessages(false);
  EXPECT_EQ(plain.putString, host.putString);
  EXPECT_EQ(plain.start, host.start);
  EXPECT_EQ(plain.putByte, 0);
  const MessageNumbers xyz = RegisterWorkerMessages(true);
  EXPECT_EQ(xyz.putByte, host.putByte);
  EXPECT_EQ(xyz.setDownloadName, host.setDownloadName);
}

}  // namespace
}  // namespace corvil::transfer
