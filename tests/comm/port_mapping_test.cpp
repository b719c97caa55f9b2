// The port box of the directory: items that say what each COMn stands for,
// and typed targets given a COMn in the [Ports] section.
#include "comm/port_mapping.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "comm/port_table.h"
#include "shell/platform/port_names.h"
#include "tests/comm/directory_rig.h"

namespace corvil::comm {
namespace {

namespace fs = std::filesystem;
using Kind = PortRequest::Kind;
using testing::DirectoryFixture;

TEST(PortItemText, NameAndTarget) {
  EXPECT_EQ(PortItemText(3, "telnet:host:23"), "COM3 \x97 telnet:host:23");
  EXPECT_EQ(PortItemText(12, ""), "COM12");
}

TEST(ParsePortRequest, Table) {
  const struct {
    const char* typed;
    Kind kind;
    int number;
    const char* target;
  } cases[] = {
      {"COM3", Kind::Name, 3, ""},
      {" com3: ", Kind::Name, 3, ""},
      {"COM5 \x97 telnet:host:23", Kind::Name, 5, ""},  // an item of the list
      {"COM255", Kind::Name, 255, ""},
      {"COM256", Kind::Invalid, 0, ""},
      {"COM0", Kind::Invalid, 0, ""},
      {"COM", Kind::Invalid, 0, ""},
      {"COM3x", Kind::Invalid, 0, ""},
      {"/dev/ttyUSB0", Kind::Target, 0, "/dev/ttyUSB0"},
      {"tcp:127.0.0.1:9000", Kind::Target, 0, "tcp:127.0.0.1:9000"},
      {"  telnet:bbs.example.org:23  ", Kind::Target, 0, "telnet:bbs.example.org:23"},
      {"TELNET:[::1]:2323", Kind::Target, 0, "TELNET:[::1]:2323"},
      {"ws://3615.example.org/ws", Kind::Target, 0, "ws://3615.example.org/ws"},
      {"WSS://host:8443/;text", Kind::Target, 0, "WSS://host:8443/;text"},
      {"COM6=ws://host:8080", Kind::Assign, 6, "ws://host:8080"},
      {"ws://", Kind::Invalid, 0, ""},
      {"ws:///path", Kind::Invalid, 0, ""},
      {"wss://ho st/", Kind::Invalid, 0, ""},
      {"COM7=tcp:h:1", Kind::Assign, 7, "tcp:h:1"},
      {"com7 = /dev/pts/3", Kind::Assign, 7, "/dev/pts/3"},
      {"COM7=nowhere", Kind::Invalid, 0, ""},
      {"tcp:host", Kind::Invalid, 0, ""},
      {"tcp::23", Kind::Invalid, 0, ""},
      {"tcp:host:0", Kind::Invalid, 0, ""},
      {"tcp:host:65536", Kind::Invalid, 0, ""},
      {"tcp:ho st:23", Kind::Invalid, 0, ""},
      {"telnet:[::1]23", Kind::Invalid, 0, ""},
      {"ttyUSB0", Kind::Invalid, 0, ""},
      {"/", Kind::Invalid, 0, ""},
      {"/dev/tty\nS0", Kind::Invalid, 0, ""},
      {"", Kind::Invalid, 0, ""},
  };
  for (const auto& c : cases) {
    const PortRequest r = ParsePortRequest(c.typed);
    EXPECT_EQ(r.kind, c.kind) << c.typed;
    EXPECT_EQ(r.number, c.number) << c.typed;
    EXPECT_EQ(r.target, c.target) << c.typed;
  }
}

class PortMap : public DirectoryFixture {
 protected:
  void SetUp() override {
    DirectoryFixture::SetUp();
    InstallPortTableReader();
  }
};

TEST_F(PortMap, ThePortsSectionOfTheSettings) {
  PutIni("[" + Defaut() +
         "]\nCOM1=/dev/wrong\n[ports]\r\n; a comment\r\n com2 = tcp:localhost:2323 \r\n"
         "COM7=telnet:bbs.example.org:23\r\nCOM2=/dev/second\r\nnoequals\r\n[Other]\nCOM3=/x\n");
  EXPECT_EQ(platform::PortTarget(2), "tcp:localhost:2323");
  EXPECT_EQ(platform::PortTarget(7), "telnet:bbs.example.org:23");
  EXPECT_EQ(platform::PortTarget(1), "");  // the section lists the ports there are
  EXPECT_EQ(platform::PortTarget(3), "");
  EXPECT_EQ(platform::HighestPortNumber(), 7);
  fs::remove(Ini());
  EXPECT_EQ(platform::PortTarget(1), "/dev/ttyS0");
  EXPECT_EQ(platform::HighestPortNumber(), 4);
}

// A settings file that is not a plain file, or is too large, reads as none:
// never a wait on a FIFO.
TEST_F(PortMap, ASettingsFileThatCannotBeReadIsNoSection) {
  ASSERT_EQ(mkfifo(Ini().c_str(), 0600), 0);
  EXPECT_EQ(platform::PortTarget(1), "/dev/ttyS0");
  fs::remove(Ini());
  PutIni("[Ports]\nCOM1=/dev/pts/4\n;" + std::string(17u << 20, 'x') + "\n");
  EXPECT_EQ(platform::PortTarget(1), "/dev/ttyS0");
}

TEST_F(PortMap, ATargetTakesTheFirstFreeNameAndKeepsTheDefaultOnes) {
  PortMapping m = MapPortRequest("telnet:bbs.example.org:23", 0);
  EXPECT_EQ(m.error, MapError::None);
  EXPECT_EQ(m.number, 5);
  EXPECT_EQ(platform::PortTarget(1), "/dev/ttyS0");
  EXPECT_EQ(platform::PortTarget(4), "/dev/ttyS3");
  EXPECT_EQ(platform::PortTarget(5), "telnet:bbs.example.org:23");
  EXPECT_EQ(platform::HighestPortNumber(), 5);

  // The same target again keeps its name and writes nothing.
  const std::string before = GetIni();
  m = MapPortRequest("telnet:bbs.example.org:23", 5);
  EXPECT_EQ(m.number, 5);
  EXPECT_EQ(GetIni(), before);
  // A default device named again is the default name.
  EXPECT_EQ(MapPortRequest("/dev/ttyS2", 0).number, 3);

  m = MapPortRequest("tcp:127.0.0.1:9000", 5);
  EXPECT_EQ(m.number, 6);
}

TEST_F(PortMap, AnExistingSectionIsFilledInItsGaps) {
  PutIni("[Ports]\nCOM1=/dev/pts/4\nCOM3=tcp:a:1\n[X]\nk=v\n");
  EXPECT_EQ(MapPortRequest("tcp:b:2", 0).number, 2);
  EXPECT_EQ(MapPortRequest("tcp:c:3", 0).number, 4);
  EXPECT_EQ(StoredRaw("Ports", "COM2"), "tcp:b:2");
  EXPECT_EQ(StoredRaw("Ports", "COM1"), "/dev/pts/4");
  EXPECT_EQ(StoredRaw("X", "k"), "v");
}

TEST_F(PortMap, AssigningANameAndItsLimits) {
  PutIni("[Ports]\nCOM1=/dev/pts/4\n");
  EXPECT_EQ(MapPortRequest("COM9=telnet:h:23", 0).number, 9);
  EXPECT_EQ(StoredRaw("Ports", "COM9"), "telnet:h:23");
  EXPECT_EQ(MapPortRequest("COM9=telnet:other:23", 0).number, 9);  // not open: changed
  EXPECT_EQ(StoredRaw("Ports", "COM9"), "telnet:other:23");
  // The open port keeps what it stands for.
  EXPECT_EQ(MapPortRequest("COM9=tcp:x:1", 9).error, MapError::PortInUse);
  EXPECT_EQ(MapPortRequest("COM9=telnet:other:23", 9).error, MapError::None);
  EXPECT_EQ(MapPortRequest("COM1", 0).number, 1);
  EXPECT_EQ(MapPortRequest("somewhere", 0).error, MapError::BadTarget);
  EXPECT_NE(MapErrorMessage(MapError::BadTarget), 0);
  EXPECT_EQ(MapErrorMessage(MapError::None), 0);
}

TEST_F(PortMap, NoFreeNameAndAFileThatCannotBeWritten) {
  std::string ini = "[Ports]\n";
  for (int n = 1; n <= kHighestPortName; ++n)
    ini += "COM" + std::to_string(n) + "=/dev/pts/" + std::to_string(n) + "\n";
  PutIni(ini);
  EXPECT_EQ(MapPortRequest("tcp:h:1", 0).error, MapError::NoFreeName);
  EXPECT_EQ(MapPortRequest("/dev/pts/200", 0).number, 200);

  PutIni("[Ports]\nCOM1=/dev/pts/4\n");
  fs::permissions(Ini(), fs::perms::owner_read);
  EXPECT_EQ(MapPortRequest("tcp:h:1", 0).error, MapError::NotWritten);
  fs::permissions(Ini(), fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace corvil::comm
