// The receiving side: wait for the send-init, answer with this side's
// parameters, then take the file header, its attributes, the data, the end
// of file and the break, acknowledging each packet once it is stored.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "workers/engine/local_name.h"
#include "workers/engine/log_time.h"
#include "workers/kermit/session.h"
#include "workers/kermit/transfer.h"

namespace corvil::kermit {
namespace {

// One receiving transfer, from the send-init to the break. Run reads the packets and compares
// their numbers with expected_; only the packet that is due reaches Take, whose Step tells Run
// whether to move on. The retry count spans packets that fail, repeat or come out of turn, and
// returns to 0 when one is accepted.
class Download {
 public:
  Download(worker::EngineLink& link, const ParameterSet& set, bool eightBitLine)
      : s_(link, set, eightBitLine) {}
  ~Download() { Close(); }

  bool Run();

 private:
  // Next moves on to the following number, while Ignored keeps expected_ and the retry count as
  // they are. Failed makes Run send an error packet before it gives up; Aborted ends without a
  // further one.
  enum class Step { Next, Ignored, Done, Failed, Aborted };

  bool WaitSendInit();
  Step Take(const Packet& p);
  Step TakeFile(const Packet& p);
  Step TakeData(const Packet& p);
  void Answer(int seq, std::string_view data = {}) { s_.Send(seq, 'Y', data); }
  // Names the packet still wanted, whatever number the bad one carried.
  void Refuse() { s_.Send(expected_, 'N', {}); }
  // A failed exchange: false once the retries are spent.
  bool Retry() {
    // Counted before the test: with a limit of 5, five failures in a row are refused and the sixth
    // ends the transfer.
    if (++retries_ > limit_) {
      s_.Log("Too many retries\r\n");
      return false;
    }
    Refuse();
    return true;
  }
  // True also when no file is open, so it may be called again at no cost, as Fail and then Abort
  // do.
  bool Close() {
    if (file_ == nullptr) return true;
    const bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    return ok;
  }
  bool Fail() {
    Close();
    s_.SendError({});
    return Abort();
  }
  bool Abort() {
    Close();
    s_.Log("Download Kermit aborted at " + worker::LogTimeNow() + "\r\n");
    return false;
  }

  Session s_;
  int expected_ = 0;
  int retries_ = 0;
  int limit_ = kRetryLimit * 2;  // during the send-init exchange
  std::FILE* file_ = nullptr;
  std::string path_, shownName_;
  long size_ = 0, done_ = 0;
  bool reported_ = false;
  // Decoded data of the current packet, kept as a member to reuse its memory; emptied before each
  // Decode.
  std::vector<std::uint8_t> bytes_;
};

bool Download::Run() {
  s_.Log("Download Kermit started at " + worker::LogTimeNow() + "\r\n");
  if (!WaitSendInit()) return s_.userAborted() ? Abort() : Fail();
  limit_ = kRetryLimit;
  for (;;) {
    Packet p;
    const Session::Got got = s_.Read(p);
    if (got == Session::Got::Aborted) return Abort();
    if (got == Session::Got::Failed) {
      if (!Retry()) return Fail();
      continue;
    }
    if (p.type == 'E') return Abort();
    // Adding 63 steps back by one modulo 64 without going negative: 0 gives 63, and 5 gives 68 %
    // 64 = 4.
    const int previous = (expected_ + 63) % 64;
    if (p.seq == previous) {
      // Our answer was lost: the same answer again, the packet not stored twice.
      if (++retries_ > limit_) {
        s_.Log("Too many retries\r\n");
        return Fail();
      }
      s_.Resend();
      continue;
    }
    if (p.seq != expected_) {
      // Data with any other number ends the transfer at once; other types are refused and may come
      // again.
      if (p.type == 'D') return Fail();
      if (!Retry()) return Fail();
      continue;
    }
    switch (Take(p)) {
      case Step::Next:
        retries_ = 0;
        expected_ = (expected_ + 1) % 64;
        break;
      case Step::Ignored:
        break;
      case Step::Done:
        s_.Log("Download Kermit ended at " + worker::LogTimeNow() + "\r\n");
        return true;
      case Step::Failed:
        return Fail();
      case Step::Aborted:
        return Abort();
    }
  }
}

bool Download::WaitSendInit() {
  for (;;) {
    Packet p;
    const Session::Got got = s_.Read(p);
    if (got == Session::Got::Aborted) return false;
    if (got == Session::Got::Packet && p.type == 'E') return false;
    if (got == Session::Got::Packet && p.type == 'S') {
      const PeerParameters peer = ParsePeerParameters(p.data);
      // The answer goes out before Agreed is called, so that it is still framed and checked by the
      // rules in force before the agreement. A sender that starts with number 0 is then expected
      // to go on with 1.
      Answer(p.seq, SendInitData(s_.set(), s_.eightBitLine()));
      s_.Agreed(Agree(s_.set(), s_.eightBitLine(), peer, true));
      expected_ = (p.seq + 1) % 64;
      retries_ = 0;
      return true;
    }
    if (!Retry()) return false;
  }
}

Download::Step Download::Take(const Packet& p) {
  switch (p.type) {
    case 'F':
      return TakeFile(p);
    case 'A': {
      bytes_.clear();
      s_.Decode(p.data, bytes_);
      // Attributes: a tag, a length + 32 and the value; "1" is the size in
      // bytes, "!" the size in K.
      for (std::size_t i = 0; i + 1 < bytes_.size();) {
        // For the bytes "1%12345", "%" is 37, so n is 5, the value is 12345 and the next tag is
        // sought 7 bytes on. A length that runs past the end is cut to the bytes present.
        const char tag = static_cast<char>(bytes_[i]);
        const std::size_t n =
            static_cast<std::size_t>(bytes_[i + 1] >= 32 ? bytes_[i + 1] - 32 : 0);
        const std::string value(
            bytes_.begin() + static_cast<long>(i + 2),
            bytes_.begin() + static_cast<long>(std::min(bytes_.size(), i + 2 + n)));
        // The size in bytes wins in either order: it overwrites one given in K, and the K value
        // counts only while size_ is 0.
        if (tag == '1')
          size_ = std::atol(value.c_str());
        else if (tag == '!' && size_ == 0)
          size_ = std::atol(value.c_str()) * 1024;
        i += 2 + n;
      }
      char line[48];
      std::snprintf(line, sizeof line, "file size = %ld\r\n", size_);
      s_.Log(line);
      Answer(p.seq);
      return Step::Next;
    }
    case 'D':
      return TakeData(p);
    case 'Z':
      // The file is closed before the answer because fclose writes out what is still buffered: a
      // full disk may show only here, and the sender must not be told that the file arrived.
      if (!Close()) {
        s_.Log("Could not write " + path_ + "\r\n");
        return Step::Failed;
      }
      Answer(p.seq);
      return Step::Next;
    case 'B':
      Answer(p.seq);
      return Step::Done;
    case 'X':
      Answer(p.seq);
      return Step::Next;
    default:
      // Not a packet of a file transfer (a command to a server): refused.
      s_.SendError("Unexpected packet");
      return Step::Aborted;
  }
}

Download::Step Download::TakeFile(const Packet& p) {
  bytes_.clear();
  s_.Decode(p.data, bytes_);
  const std::string name(bytes_.begin(), bytes_.end());
  shownName_ = std::string(worker::DisplayName(name));
  path_ = worker::LocalPath(s_.link().workDirectory(), worker::LocalFileName(name));
  s_.Log("Receiving file " + path_ + "\r\n");
  // Ends a file whose end-of-file packet never came, before file_ is overwritten.
  Close();
  file_ = std::fopen(path_.c_str(), "wb");
  if (file_ == nullptr) {
    s_.Log("Could not create " + path_ + "\r\n");
    return Step::Failed;
  }
  // Cleared for each file, since its attributes come after this header and may be missing; an old
  // size would also keep a new "!" value from being taken.
  size_ = 0;
  done_ = 0;
  reported_ = false;
  Answer(p.seq);
  return Step::Next;
}

Download::Step Download::TakeData(const Packet& p) {
  // Data before any file: ignored, neither stored nor answered.
  if (file_ == nullptr) return Step::Ignored;
  bytes_.clear();
  s_.Decode(p.data, bytes_);
  if (!bytes_.empty() && std::fwrite(bytes_.data(), 1, bytes_.size(), file_) != bytes_.size()) {
    s_.Log("Could not write " + path_ + "\r\n");
    return Step::Failed;
  }
  done_ += static_cast<long>(bytes_.size());
  Answer(p.seq);
  // The name goes with the first data packet of a file only; later reports carry a blank.
  s_.link().reportProgress(done_, size_, reported_ ? " " : shownName_);
  reported_ = true;
  return Step::Next;
}

}  // namespace

bool ReceiveFile(worker::EngineLink& link, const ParameterSet& set, bool eightBitLine) {
  // Lives for this one transfer; its destructor closes a file still open if the break comes
  // without an end of file.
  Download d(link, set, eightBitLine);
  return d.Run();
}

bool RunTransfer(worker::EngineLink& link, const TransferParams& params) {
  return params.receive ? ReceiveFile(link, params.receiveSet, params.eightBitLine)
                        : SendFile(link, params.sendSet, params.eightBitLine);
}

}  // namespace corvil::kermit
