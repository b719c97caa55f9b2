#include "comm/comm_port.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <fstream>
#include <thread>

#include "comm/port_table.h"
#include "common/charset.h"
#include "resources/ids.h"
#include "shell/platform/clock.h"
#include "shell/platform/message_box.h"
#include "shell/platform/message_queue.h"
#include "shell/settings/profile.h"
#include "tests/comm/port_rig.h"

namespace corvil::comm {
namespace {

namespace fs = std::filesystem;
namespace d = ctl::directory;
using platform::Parity;
using testing::Bytes;
using testing::DirectoryDialog;
using testing::PtyLink;
using testing::ReadTermios;
using testing::ShownBox;

class PortTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char arg0[] = "comm_port_tests";
    static char* argv[] = {arg0, nullptr};
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
    lib_ = platform::ResourceLibrary::Load(CORVIL_RUN_DIR).release();
    ASSERT_NE(lib_, nullptr);
  }
  static void TearDownTestSuite() {
    delete lib_;
    lib_ = nullptr;
  }

  void SetUp() override {
    // A settings folder of this test's own: other tests run meanwhile.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    home_ = fs::path(CORVIL_TEST_TMP) / ("port-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(home_);
    fs::create_directories(home_);
    setenv("CORVIL_HOME", home_.c_str(), 1);
    strings_ = std::make_unique<testing::LibraryStrings>(*lib_);
    settings::UseStringSource(strings_.get());
    InstallPortTableReader();
    host_ = std::make_unique<testing::RecordingHost>();
    host_->entry = settings::DefaultSection();
    queue_ = std::make_unique<platform::MessageQueue>();
    boxes_ = std::make_unique<testing::BoxRecorder>();
  }
  void TearDown() override {
    boxes_.reset();
    queue_.reset();
    links_.clear();
    platform::SetPortTableReader(nullptr);
    settings::UseStringSource(nullptr);
    fs::remove_all(home_);
  }

  PtyLink& Link() {
    links_.push_back(std::make_unique<PtyLink>(home_ / ("link" + std::to_string(links_.size()))));
    EXPECT_TRUE(links_.back()->ok());
    return *links_.back();
  }
  void Ports(const std::map<int, std::string>& targets) {
    for (const auto& [n, target] : targets)
      ASSERT_TRUE(profile::WriteText("Ports", "COM" + std::to_string(n), target, "CORVIL.INI"));
  }
  void StorePort(const std::string& entry, const std::string& text) {
    ASSERT_TRUE(settings::WriteStringKey(entry, str::KeyPort, std::string_view(text)));
  }
  std::string StoredPort(const std::string& entry) {
    return settings::ReadStringKey(entry, str::KeyPort, "<none>", 80);
  }
  std::string Defaut() { return settings::DefaultSection(); }
  // The error boxes shown so far, and the one of string `id`.
  std::vector<ShownBox> Boxes() { return boxes_->boxes; }
  static ShownBox Box(int id) {
    return {charset::Cp1252ToUtf8(settings::StringText(id)), "Corvil",
            static_cast<uint16_t>(platform::mb::Ok | platform::mb::IconStop)};
  }
  std::unique_ptr<DirectoryDialog> Dialog() {
    auto dialog = std::make_unique<DirectoryDialog>(*lib_);
    EXPECT_NE(dialog->hwnd(), 0);
    return dialog;
  }

  static Bytes ReadPort(CommPort& port, size_t n) {
    Bytes got;
    const uint64_t deadline = platform::MonotonicMs() + 2000;
    while (got.size() < n && platform::MonotonicMs() < deadline) {
      uint8_t buf[256];
      const int k = port.Read(buf, sizeof buf);
      if (k > 0)
        got.insert(got.end(), buf, buf + k);
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return got;
  }
  static void Send(CommPort& port, const Bytes& b) {
    ASSERT_EQ(port.Write(b.data(), static_cast<int>(b.size())), static_cast<int>(b.size()));
  }
  // Status calls until the line is seen lost (two seconds at most).
  static void StatusUntilLost(CommPort& port) {
    const uint64_t deadline = platform::MonotonicMs() + 2000;
    while (!port.lost() && platform::MonotonicMs() < deadline) {
      port.Status();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  static platform::ResourceLibrary* lib_;
  fs::path home_;
  std::unique_ptr<testing::LibraryStrings> strings_;
  std::unique_ptr<testing::RecordingHost> host_;
  std::unique_ptr<platform::MessageQueue> queue_;
  std::unique_ptr<testing::BoxRecorder> boxes_;
  std::vector<std::unique_ptr<PtyLink>> links_;
};

platform::ResourceLibrary* PortTest::lib_ = nullptr;

TEST_F(PortTest, OpensTheEntrysPortWithItsStoredParameters) {
  PtyLink& link = Link();
  Ports({{2, link.near()}});
  StorePort(Defaut(), "COM2:9600,n,8,1");
  host_->modem_type = modem::Hayes;
  CommPort port(*host_);
  ASSERT_TRUE(port.OpenPort(false));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(port.port_index(), 1);
  EXPECT_EQ(port.line().baud, 9600u);
  EXPECT_EQ(port.line().dataBits, 8);
  EXPECT_EQ(port.line().parity, Parity::None);
  EXPECT_EQ(port.line().stopBits, 1);
  EXPECT_TRUE(port.line().rtsCts);  // a Hayes modem has hardware flow control
  EXPECT_FALSE(port.line().xonXoff);
  const testing::TermiosView t = ReadTermios(link.near());
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(t.speed, 9600u);
  EXPECT_TRUE(t.cs8);
  EXPECT_FALSE(t.parenb);
  EXPECT_FALSE(t.cstopb);
  EXPECT_TRUE(t.crtscts);
  EXPECT_FALSE(t.ixon);
  // Started on the default entry: the directory opens at once.
  EXPECT_EQ(host_->directories, 1);
  EXPECT_EQ(StoredPort(Defaut()), "COM2:9600,n,8,1");

  Send(port, {0x13, 0x48, 0xE9});
  EXPECT_EQ(link.FarRead(3), (Bytes{0x13, 0x48, 0xE9}));
  link.FarWrite({0xC1, 0x00, 0x7F});
  EXPECT_EQ(ReadPort(port, 3), (Bytes{0xC1, 0x00, 0x7F}));
}

TEST_F(PortTest, SlowAndSevenBitLinesOfAMinitel) {
  PtyLink& link = Link();
  Ports({{3, link.near()}});
  StorePort(Defaut(), "COM3:75,e,7,1");
  CommPort port(*host_);
  ASSERT_TRUE(port.OpenPort(true));
  EXPECT_EQ(host_->directories, 0);  // a minimised start opens no dialog
  EXPECT_EQ(port.line().baud, 75u);
  EXPECT_EQ(port.line().dataBits, 7);
  EXPECT_EQ(port.line().parity, Parity::Even);
  EXPECT_FALSE(port.line().rtsCts);
  EXPECT_EQ(ReadTermios(link.near()).speed, 75u);
  // A pseudo-terminal keeps eight bits: the driver strips the eighth itself.
  link.FarWrite({0xC1, 0xD3});
  EXPECT_EQ(ReadPort(port, 2), (Bytes{0x41, 0x53}));
  Send(port, {0xE9});
  EXPECT_EQ(link.FarRead(1), (Bytes{0x69}));
}

TEST_F(PortTest, ASpeedOutsideTheTableIsSetAs1200) {
  PtyLink& link = Link();
  Ports({{1, link.near()}});
  StorePort(Defaut(), "COM1:14400,n,8,1");
  CommPort port(*host_);
  ASSERT_TRUE(port.OpenPort(true));
  EXPECT_EQ(port.line().baud, 1200u);
  EXPECT_EQ(ReadTermios(link.near()).speed, 1200u);
}

TEST_F(PortTest, OpensATcpLine) {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  socklen_t len = sizeof a;
  getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
  Ports({{1, "tcp:127.0.0.1:" + std::to_string(ntohs(a.sin_port))}});
  host_->entry = "Serveur";
  StorePort("Serveur", "COM1:1200,e,7,1");
  CommPort port(*host_);
  ASSERT_TRUE(port.OpenPort(false));
  EXPECT_EQ(host_->directories, 0);  // only the default entry opens the directory
  const int peer = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  ASSERT_GE(peer, 0);
  Send(port, {0xC1, 0x0D});
  uint8_t got[2] = {};
  ASSERT_EQ(recv(peer, got, 2, MSG_WAITALL), 2);
  EXPECT_EQ(got[0], 0x41);  // seven data bits
  EXPECT_EQ(got[1], 0x0D);

  // A connection reset is told once, and the program goes on.
  linger l{1, 0};
  setsockopt(peer, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  close(peer);
  StatusUntilLost(port);
  ASSERT_TRUE(port.lost());
  for (int i = 0; i < 5; ++i) port.Status();
  EXPECT_EQ(Boxes(), std::vector<ShownBox>{Box(str::LineLost)});
  EXPECT_EQ(port.notify_fd(), -1);
  close(listener);
}

TEST_F(PortTest, DefaultEntryWithoutAPortTakesTheFirstThatOpens) {
  PtyLink& link = Link();
  // COM1 names no device, COM2 is not configured, COM3 opens.
  Ports({{1, "/dev/corvil-no-such-device"}, {3, link.near()}});
  CommPort port(*host_);
  ASSERT_TRUE(port.OpenPort(false));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(port.port_index(), 2);
  EXPECT_EQ(StoredPort(Defaut()), "COM3:1200,E,7,1");
  EXPECT_EQ(port.line().baud, 1200u);
  EXPECT_EQ(port.line().dataBits, 7);
  EXPECT_EQ(port.line().parity, Parity::Even);
}

TEST_F(PortTest, DefaultEntryWhosePortIsGoneFallsBackAndRewritesNothing) {
  PtyLink& link = Link();
  Ports({{1, "/dev/corvil-no-such-device"}, {2, link.near()}});
  StorePort(Defaut(), "COM5:9600,n,8,1");
  CommPort port(*host_);
  ASSERT_TRUE(port.OpenPort(false));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(port.port_index(), 1);
  EXPECT_EQ(StoredPort(Defaut()), "COM5:9600,n,8,1");
  EXPECT_EQ(port.line().baud, 9600u);  // the stored parameters, on the port that opened
  EXPECT_EQ(port.line().dataBits, 8);
}

TEST_F(PortTest, EveryStartUpFailureHasItsMessage) {
  PtyLink& link = Link();
  struct Case {
    const char* entry;  // nullptr: the default entry
    const char* port_text;
    std::map<int, std::string> ports;
    int message;
  } cases[] = {
      // A server whose port does not exist: no fallback.
      {"Serveur", "COM4:1200,e,7,1", {{1, link.near()}}, str::CannotOpenPort},
      {"Serveur", "COM1:1200,e,7,1", {{1, "/dev/corvil-no-such-device"}}, str::CannotOpenPort},
      {"Serveur", "COMX", {{1, link.near()}}, str::CannotOpenPort},
      // Nothing opens at all.
      {nullptr, "", {{1, "/dev/corvil-no-such-device"}, {2, "/dev/null"}}, str::NoPortAvailable},
      {nullptr, "COM1:1200,e,7,1", {{1, "/dev/corvil-no-such-device"}}, str::NoPortAvailable},
      {"Serveur", "", {{1, "tcp:127.0.0.1:1"}}, str::NoPortAvailable},
      // The port opens but its parameters make no line.
      {nullptr, "COM1:1200,x,7,1", {{1, link.near()}}, str::CannotSetUpPort},
      {"Serveur", "COM1:9600,e,6,1", {{1, link.near()}}, str::CannotSetUpPort},
  };
  for (const Case& c : cases) {
    for (const bool quiet : {false, true}) {
      SCOPED_TRACE(std::string(c.entry ? c.entry : "default") + " " + c.port_text +
                   (quiet ? " quiet" : ""));
      fs::remove(home_ / "CORVIL.INI");
      Ports(c.ports);
      host_->entry = c.entry ? c.entry : Defaut();
      if (*c.port_text) StorePort(host_->entry, c.port_text);
      boxes_->boxes.clear();
      host_->directories = 0;
      CommPort port(*host_);
      EXPECT_FALSE(port.OpenPort(quiet));
      EXPECT_FALSE(port.is_open());
      EXPECT_EQ(host_->directories, 0);
      if (quiet)
        EXPECT_TRUE(Boxes().empty());
      else
        EXPECT_EQ(Boxes(), std::vector<ShownBox>{Box(c.message)});
    }
  }
  // The device of the refused line was let go: it opens again.
  fs::remove(home_ / "CORVIL.INI");
  Ports({{1, link.near()}});
  host_->entry = Defaut();
  CommPort port(*host_);
  EXPECT_TRUE(port.OpenPort(true));
}

TEST_F(PortTest, PortGroupShowsTheLineInUse) {
  PtyLink& link = Link();
  Ports({{1, link.near()}, {2, "/dev/corvil-a"}, {4, "/dev/corvil-b"}});
  CommPort port(*host_);
  ASSERT_TRUE(port.OpenPort(true));  // stores COM1:1200,E,7,1
  auto dialog = Dialog();
  port.FillPortControls(dialog->hwnd());
  EXPECT_EQ(dialog->Items(d::Speed).size(), 12u);
  EXPECT_EQ(dialog->Selected(d::Speed), "1200");
  EXPECT_EQ(dialog->Items(d::Format), (std::vector<std::string>{"7 bits", "8 bits"}));
  EXPECT_EQ(dialog->Selected(d::Format), "7 bits");
  EXPECT_EQ(dialog->Items(d::Parity), (std::vector<std::string>{"Aucune", "Impaire", "Paire"}));
  EXPECT_EQ(dialog->Selected(d::Parity), "Paire");
  // Every port number up to the highest one configured.
  EXPECT_EQ(dialog->Items(d::Port), (std::vector<std::string>{"COM1", "COM2", "COM3", "COM4"}));
  EXPECT_EQ(dialog->Selected(d::Port), "COM1");
  // Filling again replaces the items.
  port.FillPortControls(dialog->hwnd());
  EXPECT_EQ(dialog->Items(d::Speed).size(), 12u);

  CommPort none(*host_);
  auto empty = Dialog();
  none.FillPortControls(empty->hwnd());
  EXPECT_EQ(empty->Selected(d::Port), "");
}

TEST_F(PortTest, ChangingOnlyTheLineParametersKeepsThePortOpen) {
  PtyLink& link = Link();
  Ports({{1, link.near()}});
  CommPort port(*host_);
  ASSERT_TRUE(port.OpenPort(true));
  const int fd = port.notify_fd();
  auto dialog = Dialog();
  port.FillPortControls(dialog->hwnd());
  ASSERT_TRUE(dialog->Choose(d::Speed, "9600"));
  ASSERT_TRUE(dialog->Choose(d::Format, "8 bits"));
  ASSERT_TRUE(dialog->Choose(d::Parity, "Aucune"));
  dialog->ChooseModemType(modem::Hayes);
  ASSERT_TRUE(port.ApplyPortChoice(dialog->hwnd()));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(host_->macro_aborts, 1);
  EXPECT_EQ(port.notify_fd(), fd);
  EXPECT_EQ(port.line().baud, 9600u);
  EXPECT_EQ(port.line().dataBits, 8);
  EXPECT_EQ(port.line().parity, Parity::None);
  EXPECT_TRUE(port.line().rtsCts);
  const testing::TermiosView t = ReadTermios(link.near());
  EXPECT_EQ(t.speed, 9600u);
  EXPECT_TRUE(t.crtscts);
  Send(port, {0xE9});
  EXPECT_EQ(link.FarRead(1), (Bytes{0xE9}));  // eight bits now

  // Back to a Minitel: no hardware flow control.
  dialog->ChooseModemType(modem::Minitel2);
  ASSERT_TRUE(port.ApplyPortChoice(dialog->hwnd()));
  EXPECT_FALSE(port.line().rtsCts);
  EXPECT_FALSE(ReadTermios(link.near()).crtscts);
}

TEST_F(PortTest, ANewPortThatDoesNotOpenKeepsTheOldOne) {
  PtyLink& link = Link();
  Ports({{1, link.near()}, {2, "/dev/corvil-no-such-device"}});
  CommPort port(*host_);
  ASSERT_TRUE(port.OpenPort(true));
  auto dialog = Dialog();
  port.FillPortControls(dialog->hwnd());
  ASSERT_TRUE(dialog->Choose(d::Port, "COM2"));
  ASSERT_TRUE(dialog->Choose(d::Speed, "9600"));
  EXPECT_FALSE(port.ApplyPortChoice(dialog->hwnd()));
  EXPECT_EQ(Boxes(), std::vector<ShownBox>{Box(str::CannotOpenPort)});
  EXPECT_EQ(port.port_index(), 0);
  EXPECT_EQ(port.line().baud, 1200u);  // the new choices are dropped
  EXPECT_EQ(ReadTermios(link.near()).speed, 1200u);
  Send(port, {'o', 'k'});
  EXPECT_EQ(link.FarRead(2), (Bytes{'o', 'k'}));
}

TEST_F(PortTest, SettingsTheLineRefusesBringTheOldOnesBack) {
  PtyLink& link = Link();
  Ports({{1, link.near()}});
  CommPort port(*host_);
  ASSERT_TRUE(port.OpenPort(true));
  auto dialog = Dialog();
  port.FillPortControls(dialog->hwnd());
  ASSERT_TRUE(dialog->Choose(d::Speed, "9600"));
  ASSERT_TRUE(dialog->Choose(d::Format, "8 bits"));
  // The far end goes before the line has been read: the device, hung up,
  // refuses the new settings.
  link.Cut();
  EXPECT_FALSE(port.ApplyPortChoice(dialog->hwnd()));
  EXPECT_EQ(Boxes(), std::vector<ShownBox>{Box(str::CannotSetUpPort)});
  EXPECT_EQ(port.line().baud, 1200u);
  EXPECT_EQ(port.line().dataBits, 7);
  EXPECT_EQ(dialog->Selected(d::Speed), "1200");  // the port group shows them again
  EXPECT_EQ(dialog->Selected(d::Format), "7 bits");
  for (int i = 0; i < 5; ++i) port.Status();  // the loss was told with that message
  EXPECT_EQ(Boxes().size(), 1u);

  ASSERT_TRUE(link.Restart());
  ASSERT_TRUE(dialog->Choose(d::Speed, "9600"));
  ASSERT_TRUE(port.ApplyPortChoice(dialog->hwnd()));
  EXPECT_EQ(ReadTermios(link.near()).speed, 9600u);
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(PortTest, MovingToAnotherPort) {
  PtyLink& first = Link();
  PtyLink& second = Link();
  Ports({{1, first.near()}, {2, second.near()}});
  CommPort port(*host_);
  ASSERT_TRUE(port.OpenPort(true));
  auto dialog = Dialog();
  port.FillPortControls(dialog->hwnd());
  ASSERT_TRUE(dialog->Choose(d::Port, "COM2"));
  ASSERT_TRUE(dialog->Choose(d::Speed, "4800"));
  ASSERT_TRUE(port.ApplyPortChoice(dialog->hwnd()));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(port.port_index(), 1);
  EXPECT_EQ(ReadTermios(second.near()).speed, 4800u);
  EXPECT_EQ(port.line().dataBits, 7);  // what was not changed stays
  Send(port, {'2'});
  EXPECT_EQ(second.FarRead(1), (Bytes{'2'}));
  port.FillPortControls(dialog->hwnd());
  EXPECT_EQ(dialog->Selected(d::Port), "COM2");
}

TEST_F(PortTest, ClosingSendsTheMinitelLeaveSequences) {
  struct Case {
    int type;
    int mode;
    Bytes bytes;
  } cases[] = {
      {modem::Minitel2, mode::Videotex40, {0x1B, 0x39, 0x67, 0x1B, 0x39, 0x57}},
      {modem::Minitel1, mode::Videotex40, {0x1B, 0x39, 0x67}},
      {modem::Minitel1, mode::Unix, {0x1B, 0x5B, 0x3F, 0x7B, 0x1B, 0x39, 0x67}},
      {modem::Minitel2, mode::Unix, {0x1B, 0x5B, 0x3F, 0x7B, 0x1B, 0x39, 0x67, 0x1B, 0x39, 0x57}},
      {modem::Minitel2, mode::Bbs, {0x1B, 0x39, 0x67, 0x1B, 0x39, 0x57}},
      {modem::Hayes, mode::Videotex40, {}},
      {modem::Direct, mode::Unix, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " in mode " + std::to_string(c.mode));
    PtyLink& link = Link();
    fs::remove(home_ / "CORVIL.INI");
    Ports({{1, link.near()}});
    host_->modem_type = c.type;
    host_->screen_mode = c.mode;
    CommPort port(*host_);
    ASSERT_TRUE(port.OpenPort(true));
    Send(port, {'x'});  // unsent output is dropped first (a pty sends it at once)
    ASSERT_EQ(link.FarRead(1), (Bytes{'x'}));
    port.ClosePort();
    EXPECT_FALSE(port.is_open());
    EXPECT_TRUE(port.closed_at_exit());
    EXPECT_EQ(link.FarRead(c.bytes.size() + 1, 200), c.bytes);
    port.ClosePort();  // nothing left to close
    EXPECT_EQ(port.Write(reinterpret_cast<const uint8_t*>("x"), 1), -1);
  }
}

TEST_F(PortTest, ALineThatGoesAwayIsToldOnceAndCanBeOpenedAgain) {
  PtyLink& link = Link();
  Ports({{1, link.near()}});
  host_->modem_type = modem::Hayes;
  CommPort port(*host_);
  ASSERT_TRUE(port.OpenPort(true));
  EXPECT_TRUE(port.CarrierPresent());  // a pty has no carrier line: present
  link.FarWrite({'b', 'y', 'e'});
  EXPECT_EQ(ReadPort(port, 3), (Bytes{'b', 'y', 'e'}));
  link.Cut();
  StatusUntilLost(port);
  ASSERT_TRUE(port.lost());
  for (int i = 0; i < 10; ++i) port.Status();
  EXPECT_EQ(Boxes(), std::vector<ShownBox>{Box(str::LineLost)});
  EXPECT_EQ(port.notify_fd(), -1);  // nothing left for the loop to watch
  EXPECT_EQ(port.Write(reinterpret_cast<const uint8_t*>("x"), 1), -1);
  EXPECT_FALSE(port.CarrierPresent());

  // The directory confirmed with the same port opens the line again.
  ASSERT_TRUE(link.Restart());
  auto dialog = Dialog();
  port.FillPortControls(dialog->hwnd());
  ASSERT_TRUE(port.ApplyPortChoice(dialog->hwnd()));
  EXPECT_FALSE(port.lost());
  EXPECT_EQ(port.port_index(), 0);
  Send(port, {'h', 'i'});
  EXPECT_EQ(link.FarRead(2), (Bytes{'h', 'i'}));
  EXPECT_EQ(Boxes().size(), 1u);

  // And a second loss is told again.
  link.Cut();
  StatusUntilLost(port);
  EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(PortTest, SignalsAndTheirWaits) {
  PtyLink& link = Link();
  Ports({{1, link.near()}});
  CommPort port(*host_);
  host_->modem_type = modem::Hayes;
  EXPECT_FALSE(port.CarrierPresent());  // no port: no carrier
  port.SendBreak();                     // and nothing to signal on
  ASSERT_TRUE(port.OpenPort(true));
  port.SendBreak();
  port.DropDtr(10);
  EXPECT_EQ(host_->waits, (std::vector<int>{4, 4, 10}));
  host_->modem_type = modem::Minitel1;
  EXPECT_TRUE(port.CarrierPresent());

  // XON/XOFF only while a ZModem transfer runs.
  ASSERT_TRUE(port.SetTransferFlowControl(true));
  EXPECT_TRUE(port.line().xonXoff);
  testing::TermiosView t = ReadTermios(link.near());
  // On a pseudo-terminal the driver, not the device, obeys the far end's XOFF.
  EXPECT_TRUE(t.ixoff);
  EXPECT_FALSE(t.ixon);
  ASSERT_TRUE(port.SetTransferFlowControl(false));
  t = ReadTermios(link.near());
  EXPECT_FALSE(t.ixon || t.ixoff);
}

TEST_F(PortTest, PortTableComesFromTheSettings) {
  std::ofstream(home_ / "CORVIL.INI")
      << "[D\xE9"
         "faut]\nCOM1=/dev/wrong\n[ports]\n; a comment\ncom2 = \"tcp:localhost:2323\"\n"
         "COM7:=telnet:bbs.example.org:23\nCOM2=/dev/second\nCOM3=\nLPT1=/dev/lp0\n"
         "[Serveur]\nCOM4=/dev/x\n";
  const platform::PortTable t = ReadPortsSection();
  EXPECT_TRUE(t.hasSection);
  EXPECT_EQ(t.targets, (std::map<int, std::string>{{2, "tcp:localhost:2323"},
                                                   {7, "telnet:bbs.example.org:23"}}));
  // The driver asks the settings: quotes are the settings' own syntax.
  EXPECT_EQ(platform::PortTarget(2), "tcp:localhost:2323");
  EXPECT_EQ(platform::PortTarget(1), "");
  EXPECT_EQ(platform::HighestPortNumber(), 7);
  // The section is program-wide: it is no server of the directory.
  EXPECT_EQ(settings::ListSections(), (std::vector<std::string>{"D\xE9"
                                                                "faut",
                                                                "Serveur"}));

  fs::remove(home_ / "CORVIL.INI");
  EXPECT_FALSE(ReadPortsSection().hasSection);
  EXPECT_EQ(platform::PortTarget(1), "/dev/ttyS0");
  EXPECT_EQ(platform::HighestPortNumber(), 4);
}

}  // namespace
}  // namespace corvil::comm
