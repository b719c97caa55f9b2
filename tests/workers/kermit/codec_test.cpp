// The Kermit packet codec: block checks, framing in both length forms, the
// data prefixes, the parameters and what two sides agree on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/workers/lineproto/script_link.h"
#include "workers/kermit/block_check.h"
#include "workers/kermit/data_encoding.h"
#include "workers/kermit/packet.h"
#include "workers/kermit/parameters.h"

namespace corvil::kermit {
namespace {

using testing::ScriptLink;

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(BlockCheck, KnownValues) {
  // The Kermit CRC of the usual check string.
  EXPECT_EQ(Crc16("123456789"), 0x2189);
  // The CRC is cut from the top into 4 + 6 + 6 bits, each piece sent as its value plus 32: 0x2189
  // gives 2, 6 and 9.
  EXPECT_EQ(CheckChars(3, 0x2189), std::string({char(2 + 32), char(6 + 32), char(9 + 32)}));
  // "#" "0" "Y" "A": 35 + 48 + 89 + 65 = 237 = 0xED; folded (237 + 3) & 63 = 48.
  EXPECT_EQ(CheckValue(1, "#0YA"), 48u);
  EXPECT_EQ(CheckChars(1, 48), "P");
  EXPECT_EQ(CheckValue(2, "#0YA"), 237u);
  // Type 2 sends the plain sum, without the folding of type 1, as two pieces of 6 bits: 237 = 3 *
  // 64 + 45.
  EXPECT_EQ(CheckChars(2, 237), std::string({char(3 + 32), char(45 + 32)}));
  EXPECT_EQ(CheckLength(1), 1);
  EXPECT_EQ(CheckLength(2), 2);
  EXPECT_EQ(CheckLength(3), 3);
}

TEST(Framing, ShortPacketWithPadding) {
  Framing f;
  f.padCount = 3;
  const std::string p = BuildPacket(f, 1, 0, 'Y', "A");
  // Three NULs, SOH, LEN (SEQ, TYPE, one data character and the check), ..., CR.
  EXPECT_EQ(p.substr(0, 4), std::string("\0\0\0\x01", 4));
  // LEN 4 goes out as 4 + 32, which is "$", and SEQ 0 as a space. The padding, the mark and the CR
  // are not counted in LEN.
  EXPECT_EQ(p.substr(4, 4), "$ YA");
  EXPECT_EQ(p.back(), '\r');
  EXPECT_EQ(p.size(), 3u + 1 + 4 + 1 + 1);
  // The check covers LEN up to the last data character and leaves out the mark: after three NULs
  // the mark is at index 3, the covered text at 4 to 7, the check at 8.
  EXPECT_EQ(p[8], static_cast<char>(CheckValue(1, "$ YA") + 32));
}

TEST(Framing, LongPacketHeader) {
  const std::string data(200, 'x');
  const std::string p = BuildPacket(Framing{}, 3, 5, 'D', data);
  ASSERT_GT(p.size(), 7u);
  EXPECT_EQ(p[1], ' ');  // LEN 0
  // The extended length counts the data and its block check, 200 + 3 = 203, written in base 95 as
  // two characters: 203 / 95 = 2 and 203 % 95 = 13, each plus 32.
  EXPECT_EQ(p[4], static_cast<char>(203 / 95 + 32));
  EXPECT_EQ(p[5], static_cast<char>(203 % 95 + 32));
  // The header has a one-character check of its own, over LEN, SEQ, TYPE and the two length
  // characters, so a damaged length can be told before the data it announces is awaited.
  EXPECT_EQ(p[6], static_cast<char>(FoldedSum(p.substr(1, 5)) + 32));
  EXPECT_EQ(p.size(), 1u + 6 + 200 + 3 + 1);
}

// One row for the reader: what the line delivers, the check type asked for and the outcome. The
// last three fields are compared only when `result` is Ok; the failing rows fill them with zeros.
struct ReadCase {
  const char* label;
  std::string bytes;
  int checkType;
  ReadResult result;
  int seq;
  char type;
  std::string data;
};

TEST(Reader, Cases) {
  const std::string good = BuildPacket(Framing{}, 3, 7, 'D', "hello");
  // 3000 characters cannot fit the short form, whose LEN is a single character, so this one is
  // framed as a long packet. 63 is the highest sequence number, since numbers run modulo 64.
  const std::string longOne = BuildPacket(Framing{}, 2, 63, 'D', std::string(3000, 'q'));
  std::string damaged = good;
  // Index 0 is the mark, 1 to 3 are LEN, SEQ and TYPE, so index 6 is the first "l" of "hello". The
  // length stays right and only the check can notice the change.
  damaged[6] = 'H';
  const std::string init = BuildPacket(Framing{}, 1, 0, 'S', "~* @-#Y3~");
  // A mark always starts a packet afresh, even in the middle of another one. "!" is LEN 1, too
  // short for SEQ, TYPE and a check, so the reader goes on to the next mark. The cut packet stops
  // after "he" and can only time out. The send-init is built with check type 1 and must be read
  // that way although the row asks for 3.
  const ReadCase cases[] = {
      {"Plain", good, 3, ReadResult::Ok, 7, 'D', "hello"},
      {"NoiseBefore", "junk\r\n\x02zz" + good, 3, ReadResult::Ok, 7, 'D', "hello"},
      {"MarkInsideRestarts", good.substr(0, 5) + good, 3, ReadResult::Ok, 7, 'D', "hello"},
      {"Long", longOne, 2, ReadResult::Ok, 63, 'D', std::string(3000, 'q')},
      {"InitAlwaysType1", init, 3, ReadResult::Ok, 0, 'S', "~* @-#Y3~"},
      {"BadCheck", damaged, 3, ReadResult::BadCheck, 0, 0, ""},
      {"Cut", good.substr(0, 6), 3, ReadResult::TimeOut, 0, 0, ""},
      {"BadLengthSkipped", std::string("\x01!") + good, 3, ReadResult::Ok, 7, 'D', "hello"},
  };
  for (const ReadCase& c : cases) {
    ScriptLink link;
    link.chunks = {c.bytes};
    PacketReader reader(link, false);
    Packet p;
    std::string failure;
    EXPECT_EQ(reader.Read(0x01, c.checkType, 1, p, failure), c.result) << c.label;
    if (c.result != ReadResult::Ok) continue;
    EXPECT_EQ(p.seq, c.seq) << c.label;
    EXPECT_EQ(p.type, c.type) << c.label;
    EXPECT_EQ(p.data, c.data) << c.label;
  }
}

TEST(Reader, BadCheckLines) {
  struct Case {
    int type;
    const char* start;
  };
  for (const Case& c : {Case{1, "bad checksum8: calc<"}, Case{2, "bad checksum16: calc<"},
                        Case{3, "bad crc16: calc<"}}) {
    std::string p = BuildPacket(Framing{}, c.type, 1, 'D', "abc");
    // The last character is the CR, so this is the last one of the check. Check characters lie
    // between 32 and 95, and flipping the low bit keeps them there: the packet stays well formed
    // and only the comparison fails.
    p[p.size() - 2] ^= 1;
    ScriptLink link;
    link.chunks = {p};
    PacketReader reader(link, false);
    Packet packet;
    std::string failure;
    ASSERT_EQ(reader.Read(1, c.type, 1, packet, failure), ReadResult::BadCheck);
    // rfind with position 0 looks at the very start only, so this is a prefix test; the values
    // after "calc<" are left open.
    EXPECT_EQ(failure.rfind(c.start, 0), 0u) << failure;
    EXPECT_EQ(failure.substr(failure.size() - 2), "\r\n");
  }
}

// A NUL received in the check field stays in the line, which still ends
// with its CR LF.
TEST(Reader, BadCheckLineWithANulReceived) {
  std::string p = BuildPacket(Framing{}, 3, 1, 'D', "abc");
  // Counting back from the CR, the three CRC characters are at size - 4 to size - 2; this is the
  // middle one.
  p[p.size() - 3] = '\0';
  ScriptLink link;
  link.chunks = {p};
  PacketReader reader(link, false);
  Packet packet;
  std::string failure;
  ASSERT_EQ(reader.Read(1, 3, 1, packet, failure), ReadResult::BadCheck);
  EXPECT_EQ(failure.rfind("bad crc16: calc<", 0), 0u) << failure;
  EXPECT_EQ(failure.substr(failure.size() - 2), "\r\n");
  EXPECT_NE(failure.find(std::string(1, '\0')), std::string::npos);
}

TEST(Reader, CancelWhileWaiting) {
  ScriptLink link;
  link.cancel = true;
  PacketReader reader(link, false);
  Packet p;
  std::string failure;
  EXPECT_EQ(reader.Read(1, 1, 1, p, failure), ReadResult::Cancelled);
}

// A peer that floods the line with bytes that hold no packet: the wait still
// ends, by the time-out or by the user's cancel.
class FloodLink : public ScriptLink {
 public:
  // Each look at the clock moves it by 5, so the time-out is reached without any real waiting.
  std::uint32_t milliseconds() override { return clock += 5; }
  std::uint32_t clock = 0;
};

TEST(Reader, AFloodWithoutAMarkEnds) {
  for (bool cancel : {false, true}) {
    FloodLink link;
    link.chunks = {std::string(1 << 20, 'x')};
    PacketReader reader(link, false);
    Packet p;
    std::string failure;
    if (cancel) {
      link.getLinkByte(0);  // the flood is there; then the user cancels
      link.cancel = true;
    }
    EXPECT_EQ(reader.Read(1, 1, 1, p, failure),
              cancel ? ReadResult::Cancelled : ReadResult::TimeOut);
  }
}

struct EncodeCase {
  const char* label;
  Prefixes prefixes;
  std::string bytes;
  std::string field;
};

TEST(DataEncoding, Table) {
  // The order is control quote, 8th-bit prefix, repeat prefix; 0 turns a prefix off.
  const Prefixes quoteOnly{'#', 0, 0};
  const Prefixes all{'#', '&', '~'};
  // A control character is sent as the quote and the byte XOR 64: 0x01 becomes "#A", 0x7F becomes
  // "#?". The 8th-bit prefix comes before the quote, so 0x81 is "&#A". A count is sent plus 32,
  // five being "%", and tops out at 94, which is "~": 100 bytes make runs of 94 and 6. Two plain
  // letters stay as they are, as a run would be longer; two NULs become a run because it takes
  // four characters either way.
  const EncodeCase cases[] = {
      {"Printable", quoteOnly, "abc", "abc"},
      {"Controls", quoteOnly, std::string("\x01\r\x7f", 3), "#A#M#?"},
      {"QuoteQuoted", quoteOnly, "#", "##"},
      {"EightBitKeptWithoutPrefix", quoteOnly, "\xC1\x81", "\xC1#\xC1"},
      {"EightBitPrefixed", all, "\xC1\x81", "&A&#A"},
      {"PrefixesQuoted", all, "&~", "#&#~"},
      {"Run", all, "aaaaa", "~%a"},
      {"ShortRunKept", all, "aab", "aab"},
      {"QuotedPairRepeated", all, std::string("\0\0", 2), "~\"#@"},
      {"LongRunSplit", all, std::string(100, 'z'), "~~z~&z"},
      {"NoRepeatPrefixLeavesTilde", quoteOnly, "~~~", "~~~"},
  };
  for (const EncodeCase& c : cases) {
    std::string field;
    const std::vector<std::uint8_t> bytes = Bytes(c.bytes);
    // The result is the number of input bytes taken, not the length of the field; a room of 1000
    // is enough for each row to go in whole.
    EXPECT_EQ(EncodeData(c.prefixes, bytes.data(), bytes.size(), 1000, field), bytes.size())
        << c.label;
    EXPECT_EQ(field, c.field) << c.label;
    std::vector<std::uint8_t> back;
    DecodeData(c.prefixes, field, back);
    EXPECT_EQ(back, bytes) << c.label;
  }
}

TEST(DataEncoding, EveryByteRoundTripsWithinRoom) {
  std::vector<std::uint8_t> all;
  // Each byte value comes in runs of 1 to 7 (b % 7 + 1), so runs fall on both sides of the point
  // where a repeat count pays, and at shifting places relative to the end of a field.
  for (int k = 0; k < 3; ++k)
    for (int b = 0; b < 256; ++b)
      all.insert(all.end(), static_cast<std::size_t>(b % 7 + 1), static_cast<std::uint8_t>(b));
  // The third set uses other characters than the usual ones, so prefixes fixed in the encoder or
  // decoder would show up here.
  for (const Prefixes& p :
       {Prefixes{'#', 0, 0}, Prefixes{'#', '&', '~'}, Prefixes{'!', '`', '%'}}) {
    std::vector<std::uint8_t> back;
    for (std::size_t pos = 0; pos < all.size();) {
      std::string field;
      // The encoder stops when the next item no longer fits, and the loop goes on from there. Each
      // field is decoded by itself, so a count, prefix and quote must never be parted from their
      // byte; taking nothing would leave the loop without an end.
      const std::size_t taken = EncodeData(p, all.data() + pos, all.size() - pos, 74, field);
      ASSERT_GT(taken, 0u);
      ASSERT_LE(field.size(), 74u);
      // The 8th bit is masked off because 0x81 is a control character as much as 0x01: without an
      // 8th-bit prefix it must still go out quoted, as 0xC1.
      for (char c : field) ASSERT_FALSE((c & 0x7F) < 32 || (c & 0x7F) == 127);
      DecodeData(p, field, back);
      pos += taken;
    }
    EXPECT_EQ(back, all) << p.quote << p.eightBit << p.repeat;
  }
}

TEST(Parameters, StoredValues) {
  StoredSet s;
  s.maxSize = 1000;
  s.checksum = "12-bit";
  s.padCount = 3;
  s.padChar = "0/0";
  s.eightBit = "No";
  s.repeat = "%";
  s.mark = "0/2";
  s.eol = "1/F";
  // Codes are stored as two hexadecimal digits with a slash between them: "1/F" is 1 * 16 + 15 =
  // 31.
  const ParameterSet set = SetFromStored(s);
  EXPECT_EQ(set.maxSize, 1000);
  EXPECT_EQ(set.checkType, 2);
  EXPECT_EQ(set.padCount, 3);
  EXPECT_EQ(set.eightBit, 0);
  EXPECT_EQ(set.repeat, '%');
  EXPECT_EQ(set.mark, 2);
  EXPECT_EQ(set.eol, 31);

  EXPECT_EQ(CheckTypeFromText("CRC"), 3);
  EXPECT_EQ(CheckTypeFromText("12-bit"), 2);
  EXPECT_EQ(CheckTypeFromText("6-bit"), 1);
  EXPECT_EQ(CheckTypeFromText(""), 1);
  EXPECT_EQ(CodeFromText("0/D", 0), 13);
  EXPECT_EQ(CodeFromText("7/F", 0), 127);
  // Text that is not a code gives the second argument back.
  EXPECT_EQ(CodeFromText("nope", 9), 9);
}

TEST(Parameters, SendInitAnnouncesLongPackets) {
  ParameterSet set;
  set.maxSize = 1000;
  const std::string d = SendInitData(set, false);
  // Nine basic fields, then the capabilities, the window and two characters for the long length:
  // 1000 = 10 * 95 + 50.
  ASSERT_EQ(d.size(), 13u);
  EXPECT_EQ(d[0], '^');
  EXPECT_EQ(d[11], static_cast<char>(1000 / 95 + 32));
  EXPECT_EQ(d[12], static_cast<char>(1000 % 95 + 32));
  EXPECT_EQ(d.substr(1, 8), "> @-#&3~");
  EXPECT_NE((d[9] - 32) & 2, 0);  // long packets
  // On an 8-bit line the prefix is only offered.
  EXPECT_EQ(SendInitData(set, true)[6], 'Y');
  set.eightBit = 0;
  EXPECT_EQ(SendInitData(set, false)[6], 'N');
}

TEST(Parameters, Agreement) {
  ParameterSet mine;
  mine.maxSize = 1000;
  // What C-Kermit answers: long packets of 4000, CRC, offers 8-bit prefixing.
  PeerParameters peer = ParsePeerParameters(std::string("~* @-#Y3~") + char(32 + 2 + 8) + "!" +
                                            char(4000 / 95 + 32) + char(4000 % 95 + 32));
  // The capability character holds 2 + 8, and the bit of value 2 announces long packets. Their
  // length is in the last two characters: 42 * 95 + 10 = 4000.
  EXPECT_TRUE(peer.longPackets);
  EXPECT_EQ(peer.maxLength, 4000);
  EXPECT_EQ(peer.checkType, 3);
  Agreement a = Agree(mine, false, peer, false);
  EXPECT_EQ(a.checkType, 3);
  // The smaller of the two limits holds, here ours of 1000 against the peer's 4000.
  EXPECT_EQ(a.sendLength, 1000);
  // On a line of 7 bits we ask for "&" and the peer's "Y" accepts it; it takes one side that asks
  // and one that agrees.
  EXPECT_EQ(a.sending.eightBit, '&');
  EXPECT_EQ(a.sending.repeat, '~');
  // On an 8-bit line both only offer: no prefixing.
  EXPECT_EQ(Agree(mine, true, peer, false).sending.eightBit, 0);
  // A side that asks for type 1 and no repeats.
  peer = ParsePeerParameters("P* @-#N1 ");
  a = Agree(mine, false, peer, false);
  EXPECT_EQ(a.checkType, 1);
  // The side that answers chooses.
  EXPECT_EQ(Agree(mine, false, peer, true).checkType, 3);
  // `a` is still the agreement in which the peer chose. "P" is 80 - 32 = 48, below our 1000; "N"
  // refuses the 8th-bit prefix and the space means no repeats.
  EXPECT_EQ(a.sendLength, 48);
  EXPECT_EQ(a.sending.eightBit, 0);
  EXPECT_EQ(a.sending.repeat, 0);
  // Nothing announced at all: the protocol's defaults.
  peer = ParsePeerParameters("");
  EXPECT_EQ(peer.maxLength, 80);
  EXPECT_EQ(Agree(mine, false, peer, false).checkType, 1);
}

}  // namespace
}  // namespace corvil::kermit
