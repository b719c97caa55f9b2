// The host reads a Kermit worker's packets from what it writes, so that it
// can end the far end's transfer when the worker dies: the sequence number,
// block check and framing of the error packets are those the far end takes.
#include "transfer/kermit_cancel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workers/kermit/packet.h"

namespace corvil::transfer {
namespace {

using kermit::BuildPacket;
using kermit::Framing;

void Feed(KermitCancel& watch, const std::string& bytes, std::size_t piece) {
  for (std::size_t at = 0; at < bytes.size(); at += piece)
    watch.Feed(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at,
               std::min(piece, bytes.size() - at));
}

std::string Errors(const Framing& f, int type, int seq, const std::string& text) {
  return BuildPacket(f, type, seq, 'E', text) + BuildPacket(f, type, (seq + 1) % 64, 'E', text);
}

// A send-init whose check-type field (the 8th) proposes `check`.
std::string SendInit(const Framing& f, char kind, int seq, char check) {
  return BuildPacket(f, 1, seq, kind, std::string("~* @-#") + "Y" + check + "~");
}

TEST(KermitCancel, ErrorPacketsFollowTheLastPacketInEveryFramingAndPiece) {
  const std::string data8(300, '\xE9');  // 8-bit data: the check covers the high bit
  Framing padded;
  padded.mark = 0x02;
  padded.eol = 0x0A;
  padded.padChar = 0x00;
  padded.padCount = 3;
  struct Case {
    const char* label;
    Framing framing;
    int check;
    std::vector<std::pair<char, std::string>> packets;  // sent after the exchange
  } cases[] = {
      {"crc, data then ack", Framing{}, 3, {{'F', "NAME.BIN"}, {'D', "abc"}, {'Y', ""}}},
      {"12-bit sum, long packet of 8-bit data", Framing{}, 2, {{'D', data8 + data8}}},
      {"6-bit sum", Framing{}, 1, {{'D', "x"}, {'D', "y"}}},
      {"other mark, end of line and padding", padded, 3, {{'D', "abc"}, {'Z', ""}}},
  };
  for (const Case& c : cases) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
      SCOPED_TRACE(std::string(c.label) + ", pieces of " + std::to_string(piece));
      KermitCancel watch;
      std::string sent = SendInit(c.framing, 'S', 0, static_cast<char>('0' + c.check));
      int seq = 0;
      for (const auto& [type, field] : c.packets)
        sent += BuildPacket(c.framing, c.check, ++seq, type, field);
      Feed(watch, sent, piece);
      ASSERT_TRUE(watch.SawPacket());
      EXPECT_EQ(watch.LastSeq(), seq);
      EXPECT_EQ(watch.LastCheckType(), c.check);
      EXPECT_EQ(watch.ErrorPackets("GONE"), Errors(c.framing, c.check, seq, "GONE"));
    }
  }
}

// Until the exchange of parameters is over, the far end may read with
// either check: the error packets come in both.
TEST(KermitCancel, DuringTheExchangeBothChecksAreSent) {
  KermitCancel watch;
  Feed(watch, SendInit(Framing{}, 'Y', 0, '3'), 5);
  EXPECT_EQ(watch.ErrorPackets("GONE"),
            Errors(Framing{}, 1, 0, "GONE") + Errors(Framing{}, 3, 0, "GONE"));
}

// Bytes that are no packet (a damaged one, noise, a cut-off last one) do
// not change what the last whole packet was; with none at all, the error
// goes with sequence 0 and the check every Kermit reads.
TEST(KermitCancel, WhatIsNoWholePacketIsIgnored) {
  KermitCancel fresh;
  EXPECT_FALSE(fresh.SawPacket());
  EXPECT_EQ(fresh.ErrorPackets("GONE"), Errors(Framing{}, 1, 0, "GONE"));

  KermitCancel watch;
  std::string good = BuildPacket(Framing{}, 3, 5, 'D', "payload");
  std::string damaged = BuildPacket(Framing{}, 3, 6, 'D', "payload");
  damaged[5] ^= 1;
  const std::string cut = BuildPacket(Framing{}, 3, 7, 'D', "payload").substr(0, 6);
  Feed(watch, good + damaged + "noise\r\n\x01\x20" + cut, 3);
  EXPECT_EQ(watch.LastSeq(), 5);
  EXPECT_EQ(watch.LastCheckType(), 3);
  watch.Reset();
  EXPECT_FALSE(watch.SawPacket());
}

}  // namespace
}  // namespace corvil::transfer
