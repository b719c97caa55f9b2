// Sending one file by ZModem: streamed subpackets, resynchronised on the
// receiver's ZRPOS.
#include <algorithm>

#include "workers/xyzmodem/file_io.h"
#include "workers/xyzmodem/session.h"
#include "workers/xyzmodem/zframe.h"

namespace corvil::xyzmodem {

// Subpacket length for a line speed, limited by the receiver's buffer.
std::size_t subpacketLength(long lineSpeed, unsigned receiverBuffer) {
  std::size_t n = lineSpeed > 2400 ? 1024 : lineSpeed > 300 ? 256 : 1024;
  if (receiverBuffer && receiverBuffer < n) n = receiverBuffer;
  return n;
}

namespace {

using namespace z;

enum class Sync { Position, Ack, FileDone, Failed };

class Sender {
 public:
  Sender(Session& s, SentFile& file, const std::string& name)
      : s_(s),
        ch_(s.ch),
        file_(file),
        name_(name),
        allowance_(s.params.lineSpeed > 0 ? s.params.lineSpeed : 1200) {}

  bool handshake();
  bool sendFile();
  bool finish();

 private:
  enum class Start { Data, Skip, Failed };
  enum class Data { Eof, FileDone, Failed };

  void hex(const Header& h) {
    enc_.clear();
    enc_.hexHeader(h);
    ch_.put(enc_.bytes());
  }
  void bin(const Header& h) {
    enc_.clear();
    enc_.binHeader(h, crc32_);
    ch_.put(enc_.bytes());
  }
  void sub(const std::uint8_t* data, std::size_t n, std::uint8_t end) {
    enc_.clear();
    enc_.subpacket(data, n, end, crc32_);
    ch_.put(enc_.bytes());
  }
  Status header(Header& h, bool& c32) {
    return readHeader(ch_, kSenderTimeout, allowance_, h, c32);
  }
  bool seek(long pos);
  Start sendFileHeader();
  Data sendData();
  Sync resynchronise(bool waitingAck, bool atEof);
  void reportDrain();

  Session& s_;
  Channel& ch_;
  SentFile& file_;
  std::string name_;
  long allowance_;
  Encoder enc_;
  bool crc32_ = false;
  unsigned receiverBuffer_ = 0;
  long pos_ = 0;
};

bool Sender::handshake() {
  hex(Header::at(ZRQINIT, 0));
  // The receiver's first character, up to 80 seconds.
  const std::uint32_t start = ch_.now();
  std::uint32_t lastCan = 0;
  bool sawCan = false;
  for (;;) {
    int left = ch_.tenthsLeft(start, 800);
    int c = left ? ch_.get(left) : Channel::kTimeout;
    if (c == Channel::kAborted) return false;
    if (c == Channel::kTimeout) {
      if (ch_.tenthsLeft(start, 800)) continue;
      ch_.log("\tTimeout on pathname\r\n");
      return false;
    }
    if (c == CAN) {
      if (sawCan && ch_.now() - lastCan <= 2000) {
        ch_.log("\tReceiver CANcelled\r\n");
        return false;
      }
      sawCan = true;
      lastCan = ch_.now();
    } else if (c == ZPAD) {
      ch_.unget(c);
      break;
    }
  }
  for (int i = 0; i < 10; ++i) {
    Header h;
    bool c32;
    Status st = header(h, c32);
    if (st == Status::Aborted || st == Status::Timeout || st == Status::Cancelled) return false;
    if (st != Status::Ok) continue;
    switch (h.type) {
      case ZRINIT:
        crc32_ = (h.f0() & CANFC32) != 0;
        receiverBuffer_ = h.b[0] | (h.b[1] << 8);
        return true;
      case ZCHALLENGE:
        hex(Header{ZACK, {h.b[0], h.b[1], h.b[2], h.b[3]}});
        break;
      case ZCOMMAND:
        hex(Header::at(ZRQINIT, 0));
        break;
      case ZRQINIT:
        if (h.f0() != ZCOMMAND) hex(Header::at(ZNAK, 0));
        break;
      case ZCAN:
        return false;
      default:
        break;
    }
  }
  return false;
}

bool Sender::seek(long pos) {
  if (!file_.seek(pos)) {
    ch_.log("\tfseek failed! (offset %ld)\r\n", pos);
    return false;
  }
  ch_.log("\tSeek (ZRPOS) at %ld\r\n", pos);
  pos_ = pos;
  return true;
}

Sender::Start Sender::sendFileHeader() {
  std::vector<std::uint8_t> info =
      formatFileInfo(name_, file_.size(), file_.date(), file_.mode(), 1, file_.size());
  for (int tries = 0; tries < 10; ++tries) {
    bin(Header::flags(ZFILE, 0));
    sub(info.data(), info.size(), ZCRCW);
    for (bool waiting = true; waiting;) {
      Header h;
      bool c32;
      Status st = header(h, c32);
      if (st == Status::Aborted || st == Status::Timeout || st == Status::Cancelled)
        return Start::Failed;
      if (st != Status::Ok) break;
      // A ZRINIT the receiver sent before it saw our ZFILE (its answer to
      // our ZRQINIT) is followed by the real answer: repeat only without one.
      while (h.type == ZRINIT && readHeader(ch_, 10, allowance_, h, c32) == Status::Ok) {
      }
      switch (h.type) {
        case ZRINIT:
        case ZNAK:
          waiting = false;
          break;
        case ZSKIP:
          return Start::Skip;
        case ZRPOS:
          return seek(h.pos()) ? Start::Data : Start::Failed;
        case ZCAN:
        case ZABORT:
        case ZFIN:
          return Start::Failed;
        default:
          break;
      }
    }
  }
  return Start::Failed;
}

// What the receiver wants after an interruption or at the end of the file.
Sync Sender::resynchronise(bool waitingAck, bool atEof) {
  for (;;) {
    Header h;
    bool c32;
    Status st = header(h, c32);
    if (st == Status::Aborted || st == Status::Timeout || st == Status::Cancelled)
      return Sync::Failed;
    if (st == Status::Ok) {
      switch (h.type) {
        case ZRPOS:
          return seek(h.pos()) ? Sync::Position : Sync::Failed;
        case ZACK:
          if (waitingAck) return Sync::Ack;
          if (atEof) bin(Header::at(ZEOF, static_cast<std::uint32_t>(pos_)));
          continue;
        case ZRINIT:
        case ZSKIP:
          return Sync::FileDone;
        case ZCAN:
        case ZABORT:
        case ZFIN:
          return Sync::Failed;
        default:
          break;
      }
    }
    bin(Header::at(ZNAK, 0));
  }
}

// While the host still holds bytes for the port, show what really left,
// every half second. A pause ends as soon as the queue is empty or the
// receiver has something to say: the host wakes the worker for both, and a
// file's end should not wait out a half second the line did not need.
void Sender::reportDrain() {
  worker::EngineLink& link = ch_.link();
  ch_.flush();
  for (int rounds = 0; rounds < 1200; ++rounds) {
    unsigned queued = link.outputQueued();
    if (!queued || ch_.aborted()) return;
    int c = ch_.poll();
    if (c >= 0) {
      ch_.unget(c);
      return;
    }
    long shown = std::max(0L, pos_ - static_cast<long>(queued)) / 256 * 256;
    link.reportProgress(shown, file_.size(), " ");
    const std::uint32_t start = ch_.now();
    while (ch_.now() - start < 500 && link.outputQueued() && !ch_.aborted()) {
      c = ch_.poll();
      if (c >= 0) {
        ch_.unget(c);
        return;
      }
      link.pauseTenths(0);
    }
  }
}

Sender::Data Sender::sendData() {
  worker::EngineLink& link = ch_.link();
  const std::size_t length = subpacketLength(s_.params.lineSpeed, receiverBuffer_);
  std::vector<std::uint8_t> buffer(length);
  for (;;) {
    // One frame: a ZDATA header and its subpackets.
    bin(Header::at(ZDATA, static_cast<std::uint32_t>(pos_)));
    long inFrame = 0;
    Sync sync = Sync::Position;
    for (bool framing = true; framing;) {
      std::size_t n = file_.read(buffer.data(), length);
      std::uint8_t end = n < length ? ZCRCE
                         : receiverBuffer_ && inFrame + static_cast<long>(n) >= receiverBuffer_
                             ? ZCRCW
                             : ZCRCG;
      sub(buffer.data(), n, end);
      pos_ += static_cast<long>(n);
      inFrame += static_cast<long>(n);
      link.reportProgress(pos_, file_.size(), " ");
      if (end == ZCRCE) {
        bin(Header::at(ZEOF, static_cast<std::uint32_t>(pos_)));
        reportDrain();
        sync = resynchronise(false, true);
        if (sync != Sync::Position) return sync == Sync::FileDone ? Data::FileDone : Data::Failed;
        break;
      }
      if (end == ZCRCW) {
        sync = resynchronise(true, false);
        if (sync == Sync::Failed) return Data::Failed;
        if (sync == Sync::FileDone) return Data::FileDone;
        break;  // a new frame, from pos_
      }
      // Between subpackets: has the receiver something to say?
      for (int c; (c = ch_.poll()) >= 0;) {
        if (c == XOFF || c == (XOFF | 0x80)) {
          c = ch_.get(100);
          if (c < 0) continue;
        }
        if (c == CAN || c == ZPAD) {
          ch_.unget(c);
          sub(nullptr, 0, ZCRCE);
          sync = resynchronise(false, false);
          if (sync == Sync::Failed) return Data::Failed;
          if (sync == Sync::FileDone) return Data::FileDone;
          framing = false;
          break;
        }
      }
      if (ch_.aborted()) return Data::Failed;
    }
  }
}

bool Sender::sendFile() {
  switch (sendFileHeader()) {
    case Start::Skip:
      return true;
    case Start::Failed:
      return false;
    case Start::Data:
      break;
  }
  return sendData() == Data::FileDone;
}

bool Sender::finish() {
  file_.close();
  for (int i = 0; i < 10; ++i) {
    hex(Header::at(ZFIN, 0));
    Header h;
    bool c32;
    Status st = header(h, c32);
    if (st == Status::Aborted) return false;
    // The file was acknowledged: a receiver that leaves now has it all.
    if (st == Status::Timeout || st == Status::Cancelled) return true;
    // A header the receiver sent before it saw our ZFIN (a repeated ZRINIT)
    // is followed by its ZFIN: a second ZFIN would only confuse it.
    while (st == Status::Ok && h.type != ZFIN && h.type != ZCAN)
      st = readHeader(ch_, 10, allowance_, h, c32);
    if (st == Status::Aborted) return false;
    if (st == Status::Cancelled || (st == Status::Ok && h.type == ZCAN)) return true;
    if (st == Status::Ok && h.type == ZFIN) {
      ch_.putText("OO");
      ch_.flush();
      return true;
    }
  }
  return true;
}

}  // namespace

bool sendZModem(Session& s, SentFile& file, const std::string& name) {
  Sender sender(s, file, name);
  return sender.handshake() && sender.sendFile() && sender.finish();
}

}  // namespace corvil::xyzmodem
