// The sending side: the send-init with this side's parameters, the file
// header, the data packets, the end of file and the break, each sent again
// until the other side acknowledges it.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "workers/engine/local_name.h"
#include "workers/engine/log_time.h"
#include "workers/kermit/block_check.h"
#include "workers/kermit/session.h"
#include "workers/kermit/transfer.h"

namespace corvil::kermit {
namespace {

constexpr std::size_t kReadSize = 1 << 16;

class Upload {
 public:
  Upload(worker::EngineLink& link, const ParameterSet& set, bool eightBitLine)
      : s_(link, set, eightBitLine) {}
  ~Upload() { Close(); }

  bool Run(const std::string& path, const std::string& name);

 private:
  enum class Sent { Acked, Failed, Aborted };

  // Sends the packet until its acknowledgement comes; `answer` holds it.
  // `progress`, when given, runs once the packet is out, while the other
  // side reads it.
  Sent Exchange(char type, std::string_view data, Packet& answer,
                const std::function<void()>& progress = {});
  Sent SendData();
  void Close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
  }
  bool Fail() {
    s_.SendError({});
    return Abort();
  }
  bool Abort() {
    Close();
    s_.Log("Upload Kermit aborted at " + worker::LogTimeNow() + "\r\n");
    return false;
  }
  // The data field of a text sent whole (a file name): a name longer than
  // the packets of the transfer may take the longest packet the other side
  // takes, and is cut only beyond it.
  std::string Field(std::string_view text) const {
    std::string field;
    EncodeData(s_.agreement().sending, reinterpret_cast<const std::uint8_t*>(text.data()),
               text.size(), std::max(Room(), Room(s_.agreement().peerLength)), field);
    return field;
  }
  std::size_t Room() const { return Room(s_.agreement().sendLength); }
  std::size_t Room(int length) const {
    // The extended length form takes three more characters. Five always
    // fit (the shortest packet a side may ask for is 10) and hold the
    // longest encoding of a byte.
    const int room =
        length > kMaxShortLength ? length - 9 - CheckLength(s_.agreement().checkType) : length - 6;
    return static_cast<std::size_t>(std::max(room, 5));
  }

  Session s_;
  int seq_ = 0;
  std::FILE* file_ = nullptr;
  std::string path_, shownName_;
  std::vector<std::uint8_t> buffer_;
};

Upload::Sent Upload::Exchange(char type, std::string_view data, Packet& answer,
                              const std::function<void()>& progress) {
  const int next = (seq_ + 1) % 64;
  s_.Send(seq_, type, data);
  if (progress) progress();
  for (int retries = 0;;) {
    const Session::Got got = s_.Read(answer);
    if (got == Session::Got::Aborted) return Sent::Aborted;
    bool late = false;
    if (got == Session::Got::Packet) {
      if (answer.type == 'E') return Sent::Aborted;
      if (answer.type == 'Y' && answer.seq == seq_) break;
      // A refusal of the next packet says that this one arrived.
      if (answer.type == 'N' && answer.seq == next) {
        answer.data.clear();
        break;
      }
      // A late acknowledgement of an earlier packet: waited past, not
      // answered with the packet again (which would double the traffic).
      late = answer.type == 'Y';
    }
    if (++retries > kRetryLimit) {
      s_.Log("Too many retries\r\n");
      return Sent::Failed;
    }
    if (!late) s_.Resend();
  }
  seq_ = next;
  return Sent::Acked;
}

bool Upload::Run(const std::string& path, const std::string& name) {
  path_ = path;
  shownName_ = std::string(worker::DisplayName(name));
  s_.Log("Upload Kermit started at " + worker::LogTimeNow() + "\r\n");
  Packet answer;
  auto ended = [&](Sent sent) { return sent == Sent::Aborted ? Abort() : Fail(); };

  Sent sent = Exchange('S', SendInitData(s_.set(), s_.eightBitLine()), answer);
  if (sent != Sent::Acked) return ended(sent);
  s_.Agreed(Agree(s_.set(), s_.eightBitLine(), ParsePeerParameters(answer.data), false));

  s_.Log("Sending file " + path_ + "\r\n");
  file_ = std::fopen(path_.c_str(), "rb");
  if (file_ == nullptr) {
    s_.Log("Could not open " + path_ + "\r\n");
    return Fail();
  }
  if ((sent = Exchange('F', Field(name), answer)) != Sent::Acked) return ended(sent);
  if ((sent = SendData()) != Sent::Acked) return ended(sent);
  if ((sent = Exchange('Z', {}, answer)) != Sent::Acked) return ended(sent);
  s_.Log("closing " + path_ + "\r\n");
  Close();
  s_.Log("getting next file\r\n");
  if ((sent = Exchange('B', {}, answer)) != Sent::Acked) return ended(sent);
  s_.Log("Upload Kermit ended at " + worker::LogTimeNow() + "\r\n");
  return true;
}

Upload::Sent Upload::SendData() {
  std::fseek(file_, 0, SEEK_END);
  const long size = std::ftell(file_);
  std::fseek(file_, 0, SEEK_SET);
  buffer_.resize(kReadSize);
  long done = 0;
  bool reported = false;
  std::size_t pos = 0, end = 0;
  std::string field;
  for (;;) {
    if (end - pos < static_cast<std::size_t>(kMaxLongLength) && !std::feof(file_)) {
      // Keep a whole packet's worth of bytes ahead, so that runs and fields
      // are never cut by the end of the buffer.
      std::copy(buffer_.begin() + static_cast<long>(pos), buffer_.begin() + static_cast<long>(end),
                buffer_.begin());
      end -= pos;
      pos = 0;
      end += std::fread(buffer_.data() + end, 1, buffer_.size() - end, file_);
      if (std::ferror(file_)) {
        s_.Log("Could not read " + path_ + "\r\n");
        return Sent::Failed;
      }
    }
    if (pos == end) return Sent::Acked;
    field.clear();
    const std::size_t taken =
        EncodeData(s_.agreement().sending, buffer_.data() + pos, end - pos, Room(), field);
    // Without the 8-bit prefix a line of 7 bits would lose the 8th bit of
    // such a byte: the file is not sent rather than sent wrong.
    if (!s_.eightBitLine() && std::any_of(field.begin(), field.end(), [](char c) {
          return (static_cast<unsigned char>(c) & 0x80) != 0;
        })) {
      s_.Log("8-bit data needs 8th-bit prefixing on a 7-bit line\r\n");
      return Sent::Failed;
    }
    Packet answer;
    const Sent sent = Exchange('D', field, answer, [&] {
      s_.link().reportProgress(done + static_cast<long>(taken), size, reported ? " " : shownName_);
      reported = true;
    });
    if (sent != Sent::Acked) return sent;
    pos += taken;
    done += static_cast<long>(taken);
    // "X" or "Z" in the acknowledgement: the other side wants no more of
    // this file.
    if (!answer.data.empty() && (answer.data[0] == 'X' || answer.data[0] == 'Z'))
      return Sent::Acked;
  }
}

}  // namespace

bool SendFile(worker::EngineLink& link, const ParameterSet& set, bool eightBitLine) {
  std::string directory, name;
  if (!link.askUploadName(directory, name) || name.empty()) return false;
  const std::string path = directory.empty() ? name : directory + "/" + name;
  Upload u(link, set, eightBitLine);
  return u.Run(path, name);
}

}  // namespace corvil::kermit
