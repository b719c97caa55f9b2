// The engines against the real lrzsz programs, over ptys: every variant in
// both directions, files compared byte for byte.
#include <gtest/gtest.h>

#include "tests/workers/xyzmodem/rig.h"

namespace corvil::testing {
namespace {

struct Variant {
  const char* label;
  int protocol;
  const char* sender;    // lrzsz command that sends data.bin to us
  const char* receiver;  // lrzsz command that receives up.bin from us
  long speed;
  bool padded;  // XModem: the last block arrives whole
};

const Variant kVariants[] = {
    {"XModemChecksum", 320, "sx data.bin", "rx up.bin", 1200, true},
    {"XModemChecksumFast", 320, "sx data.bin", "rx up.bin", 38400, true},
    {"XModemCrc", 321, "sx data.bin", "rx -c up.bin", 1200, true},
    {"XModem1K", 322, "sx -k data.bin", "rx -c up.bin", 38400, true},
    {"YModem", 323, "sb data.bin", "rb -y", 38400, false},
    {"YModemG", 324, "sb data.bin", nullptr, 38400,
     false},  // rb drops what it has read ahead after each ACK: it cannot take a stream
    {"ZModem", 325, "sz data.bin", "rz -y", 115200, false},
};

void PrintTo(const Variant& v, std::ostream* os) { *os << v.label; }

class Download : public ::testing::TestWithParam<Variant> {};
class Upload : public ::testing::TestWithParam<Variant> {};

TEST_P(Download, ArrivesWhole) {
  const Variant& v = GetParam();
  Rig rig(std::string("down_") + v.label);
  std::string data = randomBytes(20000 + 77, v.protocol);
  writeFile(rig.peerDir + "/data.bin", data);
  ASSERT_TRUE(rig.start(v.sender));
  rig.link->downloadName = "data.bin";
  EXPECT_TRUE(rig.run(v.protocol, true, v.speed)) << rig.link->logText() << rig.peer->errors();
  EXPECT_TRUE(rig.peerEnded());
  std::string got = readFile(rig.workDir + "/DATA.BIN");
  if (v.padded) {
    ASSERT_GE(got.size(), data.size());
    EXPECT_LT(got.size(), data.size() + 1024);
    EXPECT_EQ(difference(got.substr(0, data.size()), data), "");
    EXPECT_EQ(got.find_first_not_of('\x1a', data.size()), std::string::npos);
  } else {
    EXPECT_EQ(difference(got, data), "");
  }
  std::string log = rig.link->logText();
  EXPECT_EQ(log.rfind("Download ", 0), 0u) << log;
  EXPECT_NE(log.find("Normally terminated at "), std::string::npos) << log;
  EXPECT_EQ(rig.link->lastDone, static_cast<long>(v.padded ? got.size() : data.size()));
}

TEST_P(Upload, ArrivesWhole) {
  const Variant& v = GetParam();
  Rig rig(std::string("up_") + v.label);
  std::string data = randomBytes(20000 + 77, v.protocol + 100);
  writeFile(rig.workDir + "/up.bin", data);
  ASSERT_TRUE(rig.start(v.receiver));
  rig.link->uploadDir = rig.workDir;
  rig.link->uploadName = "up.bin";
  EXPECT_TRUE(rig.run(v.protocol, false, v.speed)) << rig.link->logText() << rig.peer->errors();
  EXPECT_TRUE(rig.peerEnded()) << rig.link->logText() << rig.peer->errors();
  std::string got = readFile(rig.peerDir + "/up.bin");
  if (v.padded) {
    ASSERT_GE(got.size(), data.size());
    EXPECT_EQ(difference(got.substr(0, data.size()), data), "");
  } else {
    EXPECT_EQ(difference(got, data), "");
  }
  std::string log = rig.link->logText();
  EXPECT_EQ(log.rfind("Upload ", 0), 0u) << log;
  EXPECT_NE(log.find("Normally terminated at "), std::string::npos) << log;
}

std::vector<Variant> withReceiver() {
  std::vector<Variant> v;
  for (const Variant& row : kVariants)
    if (row.receiver) v.push_back(row);
  return v;
}

std::string label(const ::testing::TestParamInfo<Variant>& info) { return info.param.label; }

INSTANTIATE_TEST_SUITE_P(Lrzsz, Download, ::testing::ValuesIn(kVariants), label);
INSTANTIATE_TEST_SUITE_P(Lrzsz, Upload, ::testing::ValuesIn(withReceiver()), label);

}  // namespace
}  // namespace corvil::testing

#include <pty.h>
#include <unistd.h>

#include <thread>

namespace corvil::testing {
namespace {

// lrzsz never asks for a stream, so the YModem-g sender faces our own
// receiver, whose "C" becomes a "G" on the way.
TEST(YModemGUpload, StreamsToAReceiverThatAsksForG) {
  std::string base = freshDir("ymodem_g");
  std::string data = randomBytes(50000, 9);
  writeFile(base + "/up.bin", data);
  int master, slave;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  Relay relay(::ttyname(slave), Damage{0, 0, 'C', 'G'}, Damage{}, 1);
  ::close(slave);
  ASSERT_TRUE(relay.ok());
  PtyLink sender(relay.takeEngineFd()), receiver(master);
  sender.uploadDir = base;
  sender.uploadName = "up.bin";
  receiver.workDir = base;
  bool received = false;
  std::thread other([&] {
    xyzmodem::TransferParams p{323, true, 38400, false};
    received = xyzmodem::runTransfer(receiver, p);
  });
  xyzmodem::TransferParams p{324, false, 38400, false};
  EXPECT_TRUE(xyzmodem::runTransfer(sender, p)) << sender.logText();
  other.join();
  EXPECT_TRUE(received) << receiver.logText();
  EXPECT_EQ(difference(readFile(base + "/UP.BIN"), data), "");
}

}  // namespace
}  // namespace corvil::testing
