// The Kermit parameters: the ten settings of one direction as the entry
// stores them, the send-init data that announces them, and what two sides
// agree on from their two announcements.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "workers/kermit/data_encoding.h"
#include "workers/kermit/packet.h"

namespace corvil::kermit {

// One direction's set (the send set governs a send, the receive set a
// receive). A prefix of 0 means none ("No").
struct ParameterSet {
  int maxSize = 80;  // packet length; above 94 with long packets
  int timeout = 30;  // seconds, 0 for none
  int padCount = 0;
  char quote = '#';
  char eightBit = '&';
  char repeat = '~';
  std::uint8_t mark = 0x01;
  std::uint8_t eol = 0x0D;
  std::uint8_t padChar = 0;
  int checkType = 3;
};

// The set from the ten stored values in key order (Maxsize, Timeout, Mark,
// Eol, Quote, 8bits, Repeat, Padcount, Padchar, Checksum); `numbers` holds
// the three integers (Maxsize, Timeout, Padcount) already read.
struct StoredSet {
  int maxSize = 80, timeout = 30, padCount = 0;
  std::string mark = "0/1", eol = "0/D", quote = "#", eightBit = "&", repeat = "~", padChar = "0/0",
              checksum = "CRC";
};
ParameterSet SetFromStored(const StoredSet& stored);

// A character code written as column/row of the ASCII table in hexadecimal
// ("0/D" is CR); `fallback` when the text is not one.
std::uint8_t CodeFromText(std::string_view text, std::uint8_t fallback);
// The block check type a value selects: "C..." 3, "1..." 2, anything else 1.
int CheckTypeFromText(std::string_view text);

// The 13 parameter characters of a send-init ("S") or of its answer: MAXL,
// TIME, NPAD, PADC, EOL, QCTL, QBIN, CHKT, REPT, CAPAS, WINDO, MAXLX1,
// MAXLX2. On a line of 8 bits the 8-bit prefix is offered ("Y") rather than
// asked for: bytes with bit 7 then travel as they are.
std::string SendInitData(const ParameterSet& set, bool eightBitLine);

// What the other side announced.
struct PeerParameters {
  int maxLength = 80;  // the longest packet it takes
  int timeout = 5;
  int padCount = 0;
  std::uint8_t padChar = 0;
  std::uint8_t eol = 0x0D;
  char quote = '#';
  char eightBit = ' ';  // 'Y', 'N', a prefix, or ' ' when absent
  int checkType = 1;
  char repeat = ' ';
  bool longPackets = false;
  bool attributes = false;
};
PeerParameters ParsePeerParameters(std::string_view data);

// What both sides use once the send-init exchange is over. The block check
// is the one the answer to the send-init names: the receiving side chooses,
// as C-Kermit and gkermit do (`answering` is true on that side).
struct Agreement {
  int checkType = 1;
  int sendLength = 80;  // the longest packet this side sends
  int peerLength = 80;  // the longest packet the other side takes
  Prefixes sending;     // the prefixes of the packets this side sends
  Prefixes receiving;   // those of the packets the other side sends
  Framing framing;
};
Agreement Agree(const ParameterSet& mine, bool eightBitLine, const PeerParameters& peer,
                bool answering);

}  // namespace corvil::kermit
