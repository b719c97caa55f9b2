// The server's side of DAX, written from the protocol's wire description
// alone: a sender (what a server's download does) and a receiver (what a
// server's upload does), over a descriptor such as the far end of a
// pseudo-terminal or a socket. The demo service and the tests use it; the
// tests can ask it for the faults a damaged line or a careless server
// brings. Every wait is bounded.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace corvil::daxpeer {

// Lines over a descriptor: bytes go out as given, lines come in up to their
// CR (NUL bytes dropped).
class PeerLine {
 public:
  explicit PeerLine(int fd) : fd_(fd) {}
  bool Write(std::string_view bytes);
  // False on time-out or when the line closed; `line` holds what came.
  bool ReadLine(std::string& line, int timeoutMs);

 private:
  int fd_;
  std::string pending_;
};

// The CRC-16 every line carries (polynomial 0x1021, initial 0, no final
// XOR), and the CRC-32 of a listing file (reflected 0xEDB88320, initial 0,
// no final inversion) as 8 lowercase hexadecimal digits.
unsigned LineCrc(std::string_view text);
std::string ListingCrc(std::string_view data);

struct SendOptions {
  std::string name = "DATA.BIN";  // ":/..." announces a directory listing
  std::string data;
  long date = 0x5F5E1000;
  std::string field3;  // in place of the date when not empty (a listing's CRC)
  int level = 6;
  bool eightBit = false;          // dbin8 in place of the 7-bit encoding
  bool compression = false;       // below level 5: runs in the 0xBB form
  std::size_t packetSize = 1024;  // from level 5 also at most the receiver's maximum
  bool signature = true;          // the start marker "\r@@!@@\r" opens the transfer
  // Faults, by the number of the packet sent (each sending counts).
  std::set<int> damage;        // one character of the packet changed
  std::set<int> syncBefore;    // a synchronisation packet at the position first
  std::set<int> rewindBefore;  // back to the previous packet's start first
  bool badHeaderCrcFirst = false;
  int stopAfter = -1;         // the server goes silent once this many bytes are taken
  int replyTimeoutMs = 8000;  // then the sender asks with a synchronisation
  int giveUpMs = 60000;       // no progress for this long ends the transfer
};

struct SendReport {
  bool accepted = false;  // "!" to the header
  long resumedAt = 0;     // the position the receiver asked for
  int receiverMax = 0;    // the largest packet it takes (level 5 and above)
  std::string end;        // the receiver's last answer: "#H", "#BREAK#" or ""
  int headers = 0, packets = 0, rejected = 0, syncs = 0;
  std::string error;
};
SendReport SendFile(PeerLine& line, const SendOptions& options);

struct ReceiveOptions {
  int maxPacket = 3072;  // announced from level 5
  long resumeAt = 0;     // the position asked for in the acceptance
  // The answer to each data packet received, in order: '!' (stored), '?'
  // (refused, not stored), '/' (stored, then an answer the sender does not
  // know, so that it synchronises); '!' beyond the string.
  std::string answers;
  int emptyHeaderReplies = 0;  // headers answered with an empty line first
  int timeoutMs = 30000;       // silence that ends the transfer
};

struct ReceiveReport {
  bool complete = false;  // the end marker came and the size is right
  std::string name;
  long size = 0;
  int level = 0;
  bool eightBit = false;
  std::string data;           // from the resume position on
  std::vector<long> lengths;  // the length field of every packet received
  int headers = 0, syncs = 0, rejected = 0;
  std::string error;
};
ReceiveReport ReceiveFile(PeerLine& line, const ReceiveOptions& options);

}  // namespace corvil::daxpeer
