// Sending one file by XModem or YModem (a batch of one, then the empty block 0).
#include <algorithm>

#include "workers/xyzmodem/file_io.h"
#include "workers/xyzmodem/session.h"
#include "workers/xyzmodem/xblock.h"

namespace corvil::xyzmodem {
namespace {

using namespace x;

bool isStartRequest(int c) { return c == 'C' || c == NAK || c == 'G'; }

// The receiver's first request, waited for up to 80 seconds: "C", NAK or "G";
// -1 on time-out, two CAN or cancel.
int waitFirstRequest(Session& s) {
  Channel& ch = s.ch;
  const std::uint32_t start = ch.now();
  std::uint32_t lastCan = 0;
  bool sawCan = false;
  for (;;) {
    int left = ch.tenthsLeft(start, 800);
    int c = left ? ch.get(left) : Channel::kTimeout;
    if (c == Channel::kAborted) return -1;
    if (c == Channel::kTimeout) {
      if (ch.tenthsLeft(start, 800)) continue;
      ch.log("\tTimeout on pathname\r\n");
      return -1;
    }
    if (c == CAN) {
      if (sawCan && ch.now() - lastCan <= 2000) {
        ch.log("\tReceiver CANcelled\r\n");
        return -1;
      }
      sawCan = true;
      lastCan = ch.now();
    } else if (isStartRequest(c)) {
      return c;
    }
  }
}

// The request that starts the data, up to 60 seconds; 0 when none came (the
// data go anyway), -1 on CAN or cancel.
int waitDataRequest(Session& s) {
  Channel& ch = s.ch;
  const std::uint32_t start = ch.now();
  for (int left; (left = ch.tenthsLeft(start, 600)) > 0;) {
    int c = ch.get(left);
    if (c == Channel::kAborted) return -1;
    if (c == CAN) {
      ch.log("\tReceiver CANcelled\r\n");
      return -1;
    }
    if (isStartRequest(c)) return c;
  }
  return 0;
}

// A streamed block is not answered: only a cancel from the receiver counts.
bool receiverCancelled(Session& s) {
  int cans = 0;
  for (int c; (c = s.ch.poll()) >= 0;) {
    cans = c == CAN ? cans + 1 : 0;
    if (cans >= 2) {
      s.ch.log("\tCancelled\r\n");
      return true;
    }
  }
  return s.ch.aborted();
}

enum class Reply { Ack, Repeat, Failed };

// After an unexpected byte: wait for the receiver to ask again.
Reply resynchronise(Session& s) {
  Channel& ch = s.ch;
  int cans = 0;
  for (;;) {
    int c = ch.get(kSenderTimeout);
    if (c == Channel::kAborted) return Reply::Failed;
    if (c == Channel::kTimeout || c == NAK || c == 'C') return Reply::Repeat;
    cans = c == CAN ? cans + 1 : 0;
    if (cans >= 2) {
      ch.log("\tCancelled\r\n");
      return Reply::Failed;
    }
  }
}

Reply readReply(Session& s, bool first, bool& crc) {
  Channel& ch = s.ch;
  bool afterCan = false;
  for (;;) {
    int c = ch.get(kSenderTimeout);
    switch (c) {
      case Channel::kAborted:
        return Reply::Failed;
      case Channel::kTimeout:
        ch.log("\tTimeout on sector ACK\r\n");
        return Reply::Repeat;
      case ACK:
        return Reply::Ack;
      case NAK:
        ch.log("\tNAK on sector\r\n");
        return Reply::Repeat;
      case 'C':
        if (first) crc = true;
        return Reply::Repeat;
      case CAN:
        if (afterCan) {
          ch.log("\tCancelled\r\n");
          return Reply::Failed;
        }
        afterCan = true;
        continue;
      default: {
        // More bytes already behind it: not an answer but a reception
        // error (line noise, a receiver that talks).
        const int next = ch.poll();
        if (next >= 0) {
          ch.unget(next);
          ch.log("\tGot burst for sector ACK\r\n");
        } else {
          ch.log("\tGot 0x%02x for sector ACK\r\n", c);
        }
        return resynchronise(s);
      }
    }
  }
}

// One block, at most 6 attempts.
bool sendBlock(Session& s, std::uint8_t number, const std::uint8_t* data, std::size_t n,
               std::size_t size, bool& crc, bool first, bool streaming, std::uint8_t pad = SUB) {
  Channel& ch = s.ch;
  for (int attempt = 0; attempt < 6; ++attempt) {
    ch.put(makeBlock(number, data, n, size, crc, pad));
    if (streaming) {
      ch.flush();
      return !receiverCancelled(s);
    }
    Reply r = readReply(s, first, crc);
    if (r == Reply::Ack) return true;
    if (r == Reply::Failed) return false;
  }
  ch.log("\tRetry Count Exceeded\r\n");
  return false;
}

bool sendEndOfFile(Session& s) {
  Channel& ch = s.ch;
  for (int attempt = 0; attempt < 5; ++attempt) {
    ch.drain();
    ch.put(EOT);
    const std::uint32_t start = ch.now();
    for (int left; (left = ch.tenthsLeft(start, kSenderTimeout)) > 0;) {
      int c = ch.get(left);
      if (c == ACK) return true;
      if (c == Channel::kAborted) return false;
      if (c == NAK || c == Channel::kTimeout) break;
    }
  }
  ch.log("\tNo ACK on EOT\r\n");
  return false;
}

}  // namespace

bool sendXYModem(Session& s, SentFile& file, const std::string& name) {
  Channel& ch = s.ch;
  const int protocol = s.params.protocol;
  const bool ymodem = protocol >= 323;
  std::size_t blockSize = s.params.lineSpeed > 1200 || protocol >= 322 ? 1024 : 128;
  bool crc = protocol != 320;
  bool streaming = false;

  if (ymodem) {
    int c = waitFirstRequest(s);
    if (c < 0) return false;
    crc = c != NAK;
    if (c == 'G') {
      streaming = true;
      blockSize = 1024;
    }
    std::vector<std::uint8_t> info =
        formatFileInfo(name, file.size(), file.date(), file.mode(), 1, file.size());
    ch.log("Send file : %s\r\n", name.c_str());
    ch.log("\tSize : %ld\r\n", file.size());
    ch.log("\tDate : %s\r\n", timeText(file.date()).c_str());
    std::size_t size0 = info.size() <= 128 ? 128 : 1024;
    if (info.size() > 1024) info.resize(1024);
    if (!sendBlock(s, 0, info.data(), info.size(), size0, crc, true, streaming, 0)) return false;
  } else {
    ch.log("Send file : %s\r\n", name.c_str());
    ch.log("\tSize : %ld\r\n", file.size());
  }

  int c = waitDataRequest(s);
  if (c < 0) return false;
  if (c) crc = c != NAK;

  std::vector<std::uint8_t> buffer(blockSize);
  std::uint8_t number = 1;
  long offset = 0;
  for (std::size_t n; (n = file.read(buffer.data(), blockSize)) > 0;) {
    if (!sendBlock(s, number, buffer.data(), n, blockSize, crc, number == 1 && offset == 0,
                   streaming))
      return false;
    ++number;
    offset += static_cast<long>(n);
    ch.link().reportProgress(offset, file.size(), " ");
  }
  file.close();
  if (!sendEndOfFile(s)) return false;
  if (!ymodem) return true;

  // The empty block 0 closes the batch, when the receiver asks for the next file.
  if (waitDataRequest(s) < 0) return false;
  return sendBlock(s, 0, nullptr, 0, 128, crc, false, streaming, 0);
}

}  // namespace corvil::xyzmodem
