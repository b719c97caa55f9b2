// What the procedures of one transfer share.
#pragma once

#include <cstddef>
#include <set>
#include <string>

#include "workers/xyzmodem/channel.h"
#include "workers/xyzmodem/file_info.h"
#include "workers/xyzmodem/transfer.h"

namespace corvil::xyzmodem {

class SentFile;

// Time-outs, in tenths of a second, of each wait for the peer.
constexpr int kSenderTimeout = 600;
constexpr int kReceiverTimeout = 100;

struct Session {
  Channel& ch;
  TransferParams params;
  std::string workDir;
  // Local names already written by this batch: two remote names that make
  // the same short name must not land in one file.
  std::set<std::string> written;
};

// Ten CAN then ten BS: stops every peer of the family.
void sendCancelSequence(Channel& ch);

// Where a received file goes, after the log lines that describe it.
struct Incoming {
  std::string localName;
  std::string path;
  long existing = -1;  // length of the file already there, -1 when none
};
Incoming describeIncoming(Session& s, const FileInfo& info);

// ZModem subpacket length for a line speed, within the receiver's buffer (0: none).
std::size_t subpacketLength(long lineSpeed, unsigned receiverBuffer);

bool receiveXModem(Session& s);
bool receiveYModemBatch(Session& s);
bool receiveZModem(Session& s);
bool sendXYModem(Session& s, SentFile& file, const std::string& name);
bool sendZModem(Session& s, SentFile& file, const std::string& name);

}  // namespace corvil::xyzmodem
