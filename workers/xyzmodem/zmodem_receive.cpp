// Receiving by ZModem: a batch of files, each resumed when part of it is here;
// with no ZModem sender after ten ZRINIT, a YModem batch instead.
#include <algorithm>

#include "workers/xyzmodem/file_io.h"
#include "workers/xyzmodem/local_name.h"
#include "workers/xyzmodem/session.h"
#include "workers/xyzmodem/zframe.h"

namespace corvil::xyzmodem {
namespace {

using namespace z;

enum class Next { File, Finished, Failed, NoSender };
// How a file's reception goes on after a header or a subpacket: on, ended
// with the file whole, or given up.
enum class Step { Go, Done, Failed };
enum class Opening { Opened, Skipped, Failed };

// Damaged or missing headers and subpackets in a row before a file is given up.
constexpr int kRetries = 10;

// One file being received: where the sender must go on from and the
// retries left.
struct FileTransfer {
  ReceivedFile file;
  long size = 0;
  long pos = 0;
  long received = 0;
  int budget = kRetries;
  std::uint32_t start = 0;
  bool spend() { return --budget > 0; }
};

// Data the sender streamed before it read our ZRPOS is still on its way in
// the host's ring and the line's buffers when the search for its answer
// starts; with an allowance of the line speed alone a fast line never got
// past it, and every damaged byte cost a new ZRPOS over the same data.
constexpr long kBufferedAhead = 64 * 1024;

class Receiver {
 public:
  explicit Receiver(Session& s)
      : s_(s),
        ch_(s.ch),
        allowance_((s.params.lineSpeed > 0 ? s.params.lineSpeed : 1200) + kBufferedAhead) {}

  Next waitForFile(bool afterSkip);
  bool receiveFile(bool& skipped);

 private:
  void hex(const Header& h) {
    enc_.clear();
    enc_.hexHeader(h);
    ch_.put(enc_.bytes());
  }
  Status header(Header& h, bool& crc32) {
    return readHeader(ch_, kReceiverTimeout, allowance_, h, crc32);
  }
  Status subpacket(bool crc32, std::size_t max, std::uint8_t& end) {
    return readSubpacket(ch_, kReceiverTimeout, crc32, max, data_, end);
  }
  void finish();
  bool acknowledgeCommand(bool crc32);
  Opening openFile(const FileInfo& info, const Incoming& in, FileTransfer& t);
  Step onBadHeader(Status st, bool crc32, FileTransfer& t);
  Step onHeader(const Header& h, bool crc32, FileTransfer& t);
  Step readData(bool crc32, FileTransfer& t);
  Step onBadData(Status st, FileTransfer& t);
  void sendPosition(long pos) {
    hex(Header::at(ZRPOS, static_cast<std::uint32_t>(pos)));
    ch_.log("\tSeek (ZRPOS) at %ld\r\n", pos);
  }

  Session& s_;
  Channel& ch_;
  long allowance_;
  Encoder enc_;
  std::vector<std::uint8_t> data_;
  Header fileHeader_;
  std::vector<std::uint8_t> fileInfo_;
};

// Answers the sender's ZFIN and lets it say "OO".
void Receiver::finish() {
  hex(Header::at(ZFIN, 0));
  const std::uint32_t start = ch_.now();
  for (int left; (left = ch_.tenthsLeft(start, 100)) > 0;) {
    int c = ch_.get(left);
    if (c == 'O') {
      ch_.get(1);
      return;
    }
    if (c < 0) return;
  }
}

// A remote command is acknowledged as done and never run.
bool Receiver::acknowledgeCommand(bool crc32) {
  std::uint8_t end;
  if (subpacket(crc32, 1024, end) != Status::Ok) {
    hex(Header::at(ZNAK, 0));
    return false;
  }
  ch_.drain();
  for (int i = 0; i < 10; ++i) {
    hex(Header::at(ZCOMPL, 0));
    Header h;
    bool c32;
    Status st = header(h, c32);
    if (st == Status::Aborted) return true;
    if (st == Status::Ok && h.type == ZFIN) {
      finish();
      return true;
    }
  }
  return true;
}

Next Receiver::waitForFile(bool afterSkip) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    hex(Header::flags(ZRINIT, CANFDX | CANOVIO | CANFC32));
    for (bool reading = true; reading;) {
      Header h;
      bool crc32 = false;
      Status st = header(h, crc32);
      if (st == Status::Aborted || st == Status::Cancelled) return Next::Failed;
      if (st != Status::Ok) break;
      std::uint8_t end = 0;
      switch (h.type) {
        case ZSINIT: {
          Status sub = subpacket(crc32, 32, end);
          hex(Header::at(sub == Status::Ok && end == ZCRCW ? ZACK : ZNAK, 0));
          break;
        }
        case ZFILE:
          if (subpacket(crc32, 1024, end) == Status::Ok && end == ZCRCW) {
            fileHeader_ = h;
            fileInfo_ = data_;
            return Next::File;
          }
          hex(Header::at(ZNAK, 0));
          break;
        case ZFIN:
          finish();
          return afterSkip ? Next::Failed : Next::Finished;
        case ZCAN:
          return Next::Failed;
        case ZFREECNT:
          hex(Header::at(ZACK, 0xFFFFFFFFu));
          break;
        case ZCOMMAND:
          if (acknowledgeCommand(crc32)) return ch_.aborted() ? Next::Failed : Next::Finished;
          break;
        case ZCOMPL:
          break;
        default:
          reading = false;
          break;
      }
    }
  }
  return ch_.aborted() ? Next::Failed : Next::NoSender;
}

// Where the file goes: resumed when part of it is here, else created;
// skipped when the sender says a file not here is not wanted.
Opening Receiver::openFile(const FileInfo& info, const Incoming& in, FileTransfer& t) {
  bool opened;
  if (in.existing >= 0) {
    // Whatever the sender asked, a file already here is taken for one
    // whose transfer broke off: go on from its last whole 512 bytes.
    long resume = in.existing / 512 * 512;
    if (info.size >= resume) {
      opened = t.file.resume(in.path, resume);
      t.pos = resume;
    } else {
      opened = t.file.create(in.path);
    }
  } else if (fileHeader_.f1() & ZMSKNOLOC) {
    ch_.log("\tSkipping %s\r\n", printableName(info.name).c_str());
    hex(Header::at(ZSKIP, 0));
    return Opening::Skipped;
  } else {
    opened = t.file.create(in.path);
  }
  if (!opened) {
    ch_.log("\tOpen error\r\n");
    return Opening::Failed;
  }
  return Opening::Opened;
}

// A header that could not be read: the sender is asked again for the
// position we are at, while retries are left.
Step Receiver::onBadHeader(Status st, bool crc32, FileTransfer& t) {
  std::uint8_t end = 0;
  switch (st) {
    case Status::Aborted:
    case Status::Cancelled:
      return Step::Failed;
    case Status::Timeout:
      if (!t.spend()) return Step::Failed;
      subpacket(crc32, 1024, end);
      break;
    case Status::Garbage:
      ch_.log("\tToo much garbage in header search\r\n");
      if (!t.spend()) return Step::Failed;
      break;
    case Status::BadCrc:
    case Status::TooLong:
      ch_.log("\tCRC error\r\n");
      if (!t.spend()) return Step::Failed;
      break;
    case Status::Ok:
      return Step::Go;
  }
  sendPosition(t.pos);
  return Step::Go;
}

// A header read while the file is open: its data, its end, or a retry.
Step Receiver::onHeader(const Header& h, bool crc32, FileTransfer& t) {
  std::uint8_t end = 0;
  switch (h.type) {
    case ZFILE:
      subpacket(crc32, 1024, end);
      sendPosition(t.pos);
      return Step::Go;
    case ZNAK:
      if (!t.spend()) return Step::Failed;
      subpacket(crc32, 1024, end);
      sendPosition(t.pos);
      return Step::Go;
    case ZEOF:
      if (static_cast<long>(h.pos()) != t.pos) return Step::Go;
      if (!t.file.close()) {
        ch_.log("\tWrite error\r\n");
        return Step::Failed;
      }
      return Step::Done;
    case ZSKIP:
      t.file.close();
      return Step::Done;
    case ZCAN:
    case ZABORT:
      return Step::Failed;
    case ZDATA:
      if (static_cast<long>(h.pos()) == t.pos) return readData(crc32, t);
      if (!t.spend()) return Step::Failed;
      sendPosition(t.pos);
      return Step::Go;
    default:
      return Step::Go;
  }
}

// The subpackets of one ZDATA frame, written as they come, until the frame
// ends or a damaged one makes us ask for the data again.
Step Receiver::readData(bool crc32, FileTransfer& t) {
  worker::EngineLink& link = ch_.link();
  for (;;) {
    std::uint8_t end = 0;
    const Status st = subpacket(crc32, 1024, end);
    if (st != Status::Ok) return onBadData(st, t);
    if (!t.file.write(data_.data(), data_.size())) {
      ch_.log("\tWrite error\r\n");
      return Step::Failed;
    }
    t.pos += static_cast<long>(data_.size());
    t.received += static_cast<long>(data_.size());
    t.budget = kRetries;
    link.reportProgress(t.pos, t.size, " ");
    switch (end) {
      case ZCRCQ:
        hex(Header::at(ZACK, static_cast<std::uint32_t>(t.pos)));
        break;
      case ZCRCW:
        hex(Header::at(ZACK, static_cast<std::uint32_t>(t.pos)));
        return Step::Go;
      case ZCRCE: {
        long seconds = static_cast<long>((ch_.now() - t.start) / 1000);
        ch_.log("\tEnd of file (%ld ch/sec)\r\n", t.received / std::max(1L, seconds));
        return Step::Go;
      }
      default:
        break;
    }
  }
}

Step Receiver::onBadData(Status st, FileTransfer& t) {
  switch (st) {
    case Status::Cancelled:
      ch_.log("\tCancelled\r\n");
      return Step::Failed;
    case Status::Aborted:
      return Step::Failed;
    case Status::Timeout:
      if (!t.spend()) {
        ch_.log("\tTime out\r\n");
        return Step::Failed;
      }
      break;
    default:
      ch_.log("\tCRC error\r\n");
      if (!t.spend()) return Step::Failed;
      break;
  }
  sendPosition(t.pos);
  return Step::Go;
}

bool Receiver::receiveFile(bool& skipped) {
  skipped = false;
  FileInfo info = parseFileInfo(fileInfo_.data(), fileInfo_.size());
  Incoming in = describeIncoming(s_, info);
  FileTransfer t;
  t.size = info.size;
  switch (openFile(info, in, t)) {
    case Opening::Skipped:
      skipped = true;
      return true;
    case Opening::Failed:
      return false;
    case Opening::Opened:
      break;
  }
  t.file.setDate(info.date);
  ch_.link().reportProgress(t.pos, info.size, in.localName);

  t.start = ch_.now();
  sendPosition(t.pos);
  for (;;) {
    Header h;
    bool crc32 = false;
    const Status st = header(h, crc32);
    const Step step = st == Status::Ok ? onHeader(h, crc32, t) : onBadHeader(st, crc32, t);
    if (step != Step::Go) return step == Step::Done;
  }
}

}  // namespace

bool receiveZModem(Session& s) {
  Receiver receiver(s);
  bool first = true, afterSkip = false;
  for (;;) {
    switch (receiver.waitForFile(afterSkip)) {
      case Next::File:
        if (!receiver.receiveFile(afterSkip)) return false;
        first = false;
        break;
      case Next::Finished:
        return true;
      case Next::Failed:
        return false;
      case Next::NoSender:
        return first ? receiveYModemBatch(s) : false;
    }
  }
}

}  // namespace corvil::xyzmodem
