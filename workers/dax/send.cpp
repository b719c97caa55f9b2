// The upload: the file the user chose, announced by a header (three tries),
// then sent in packets whose size follows the receiver's answers: halved
// after a rejection, doubled after an acceptance, between 256 bytes and the
// receiver's maximum.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "workers/dax/crc.h"
#include "workers/dax/line_reader.h"
#include "workers/dax/local_file.h"
#include "workers/dax/names.h"
#include "workers/dax/packet.h"
#include "workers/dax/progress.h"
#include "workers/dax/strings.h"
#include "workers/dax/transfer.h"

namespace corvil::dax {
namespace {

constexpr int kHeaderTries = 3;
constexpr int kReplyTenths = 10;  // per byte of a reply
constexpr int kHeaderReplyTenths = 100;
constexpr int kEndReplyTenths = 100;
// Silence, beyond the time the packet takes on the line, after which the
// sender asks the receiver where it stands: a lost CR would otherwise leave
// both sides waiting for ever.
constexpr long kSilenceTenths = 50;
constexpr std::uint8_t kDc3 = 0x13;
// Quiet that ends the wait for further answers after a refusal.
constexpr int kDrainTenths = 3;

bool IsMinitel(int modemType) { return modemType == 502 || modemType == 503; }

// A name in the header is one word: blanks and control characters would
// cut it.
std::string HeaderName(std::string_view name) {
  std::string s(DisplayName(name));
  for (char& c : s)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) c = '_';
  return s.empty() ? "_" : s;
}

class Upload {
 public:
  Upload(worker::EngineLink& link, const DaxParams& params)
      : link_(link), params_(params), progress_(link), reader_(link, params.speed) {}
  ~Upload() {
    if (file_ != nullptr) std::fclose(file_);
  }

  bool Run();

 private:
  bool Announce();
  struct Packet {
    long position = 0;  // of its first byte in the file
    int size = 0;       // the packet size it was read for
    long bytes = 0;     // file bytes it carries
    bool last = false;  // the read came short: the end of the file
    std::string text;
  };
  bool ReadPacket(long position, int size, Packet& p);
  bool SendData();
  // Waits for the answer to what was sent last.
  enum class Reply { Line, Silence, Cancelled, Broken };
  Reply WaitReply(long packetChars);
  void Resynchronise(long position);
  // A packet cut in two by a damaged byte draws two answers: the second is
  // read and dropped before the packet goes again, or it would be taken as
  // the answer to the next line.
  void DropLateAnswers(long packetChars);
  void Shrink() {
    if (current_ > kMinPacketSize) current_ = std::max(current_ / 2, kMinPacketSize);
  }
  void LogPacket(const std::string& packet, long position, const std::string& reply);
  bool End(bool ok);

  void Log(const std::string& line) { link_.writeLog(line); }
  void Send(const std::string& text) {
    link_.sendBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  }
  void Fail(const std::string& text) {
    Log("Error : " + text + "\r\n");
    link_.showMessage(text);
  }
  bool Cancelled() { return link_.cancelRequested(); }
  long Offset() { return std::ftell(file_); }

  worker::EngineLink& link_;
  DaxParams params_;
  Progress progress_;
  LineReader reader_;
  std::FILE* file_ = nullptr;
  std::string name_;
  long size_ = 0;
  int level_ = kSendLevel;
  int compression_ = 0;
  int current_ = kMaxPacketSize, maximum_ = kMaxPacketSize;
  int errors_ = 0;
  bool broken_ = false;  // the server sent "#BREAK#"
  std::vector<std::uint8_t> block_;
  long fileAt_ = -1;  // where the stream reads next (-1: unknown)
};

bool Upload::Run() {
  reader_.reportProgress = false;
  std::string directory, name;
  if (!link_.askUploadName(directory, name)) return false;
  const std::string path = JoinPath(directory, name);
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) return false;
  size_ = std::max(FileLength(path), 0L);
  Log("Upload DAX started at " + NowText() + "\r\n");
  const long date = FileDate(path);
  name_ = HeaderName(name);
  progress_.Report(0, size_, name);
  if (IsMinitel(params_.modemType)) {
    // The Minitel leaves its local echo; what it answers is swallowed.
    Send(std::string{static_cast<char>(kDc3), 'L'});
    while (link_.getLinkByte(8) == 0) {
    }
    while (link_.getLinkByte(1) == 0) {
    }
  }
  const std::string header =
      FormatHeader(size_, name_, date, kSendLevel, compression_, params_.eightBit) + "\r";
  for (int tries = 1;; ++tries) {
    Send("\r@@!@@\r" + header);
    Log("Send file : " + name_ + "\r\n" + Format("\tSize : %ld\r\n", size_) +
        "\tDate : " + DateText(date) + "\r\n");
    if (Cancelled()) return End(false);
    const LineReader::Result r = reader_.Receive(kHeaderReplyTenths);
    if (r == LineReader::Result::Break || Cancelled()) return End(false);
    // No answer at all counts as an empty one: the header goes again.
    const bool empty = r != LineReader::Result::Line || reader_.line().empty();
    if (!empty || tries >= kHeaderTries) break;
  }
  if (!Announce()) return End(false);
  return End(SendData());
}

bool Upload::Announce() {
  const std::string& line = reader_.line();
  const std::size_t bang = line.find('!');
  if (bang == std::string::npos) {
    Fail(Text(kNoAnswer));
    return false;
  }
  const std::string reply = line.substr(bang);
  const Acceptance a = ParseAcceptance(reply);
  if (a.level != 0) level_ = a.level;
  // A receiver that holds more than the whole file is sent nothing more.
  if (a.position > 0) std::fseek(file_, std::min(a.position, size_), SEEK_SET);
  if (a.packetSize > 0 && a.packetSize < maximum_) maximum_ = current_ = a.packetSize;
  if (level_ < 3) compression_ = 0;
  Log("Receive : !H (OK)\r\n" + Format("\tSeek : %ld\r\n", a.position));
  if (a.crc != 0) {
    const unsigned computed =
        reply.size() >= 4 ? Crc16(std::string_view(reply).substr(0, reply.size() - 4)) : 0;
    if (computed != a.crc) {
      Log(Format("\tCRC expected : 0x%x\r\n", a.crc) +
          Format("\tCRC computed : 0x%x\r\n", computed));
      Send("\r#BREAK#\r");
      Fail("Transfer aborted : bad CRC");
      return false;
    }
  }
  return true;
}

// The packet after the one in flight is read and built while its answer
// travels: an acceptance, the usual answer, then sends it at once.
bool Upload::ReadPacket(long position, int size, Packet& p) {
  const std::size_t want = static_cast<std::size_t>(std::min<long>(size, kMaxPacketBytes));
  if (position != fileAt_ && std::fseek(file_, position, SEEK_SET) != 0) return false;
  const std::size_t n = std::fread(block_.data(), 1, want, file_);
  fileAt_ = position + static_cast<long>(n);
  if (std::ferror(file_)) return false;
  p.position = position;
  p.size = size;
  p.bytes = static_cast<long>(n);
  // A short read is the end: a file that fills its last packet exactly
  // ends with a packet of length 0.
  p.last = n < want;
  p.text = BuildDataPacket(block_.data(), n, level_, params_.eightBit);
  return true;
}

bool Upload::SendData() {
  block_.resize(kMaxPacketBytes);
  Packet packet, next;
  bool ready = false;  // `next` holds the packet that follows an acceptance
  for (long position = Offset();;) {
    progress_.Report(position, size_);
    if (ready && next.position == position && next.size == current_) {
      std::swap(packet, next);
    } else if (!ReadPacket(position, current_, packet)) {
      Send("\r#BREAK#\r");
      Fail(Text(kCannotRead));
      return false;
    }
    ready = false;
    Send(packet.text + "\r");
    if (!packet.last)
      ready = ReadPacket(position + packet.bytes,
                         std::min(current_ * 2, std::max(current_, maximum_)), next);
    const Reply got = WaitReply(static_cast<long>(packet.text.size()));
    if (got == Reply::Broken) return false;
    if (got == Reply::Cancelled) {
      Send("\r#BREAK#\r");
      Log("Transfer aborted by user\r\n");
      return false;
    }
    const std::string reply = got == Reply::Line ? reader_.line() : std::string();
    if (!reply.empty() && reply[0] == '!') {
      errors_ = 0;
      if (current_ < maximum_) current_ = std::min(current_ * 2, maximum_);
      position += packet.bytes;
      progress_.Report(position, size_);
      if (packet.last) break;
      continue;
    }
    if (!reply.empty() && reply[0] == '?') {
      LogPacket(packet.text, position, "?H (BAD CRC)");
      DropLateAnswers(static_cast<long>(packet.text.size()));
      ++errors_;
      Shrink();
    } else {
      LogPacket(packet.text, position, reply + " (Unknown)");
      DropLateAnswers(static_cast<long>(packet.text.size()));
      Shrink();
      Resynchronise(position);
      if (broken_) return false;
      if (Cancelled()) {
        Send("\r#BREAK#\r");
        Log("Transfer aborted by user\r\n");
        return false;
      }
    }
    progress_.Report(position, size_);
  }
  progress_.Flush();
  std::fclose(file_);
  file_ = nullptr;
  Send("@@!@@\r");
  const LineReader::Result r = reader_.Receive(kEndReplyTenths);
  if (r == LineReader::Result::Break) return false;
  Log("Normally terminated\r\n");
  if (params_.sound) link_.beep(worker::Beep::Asterisk);
  return true;
}

Upload::Reply Upload::WaitReply(long packetChars) {
  // The time the packet takes on the line, in tenths, plus the silence.
  const long onLine = params_.speed > 0 ? packetChars * 100 / params_.speed : 0;
  for (long waited = 0;; waited += kReplyTenths) {
    const LineReader::Result r = reader_.Receive(kReplyTenths);
    if (Cancelled()) return Reply::Cancelled;
    if (r == LineReader::Result::Line) return Reply::Line;
    // The server broke the transfer off: nobody is left to answer.
    if (r == LineReader::Result::Break) return Reply::Broken;
    // What came of a line that never ended proves nothing.
    if (waited + kReplyTenths >= onLine + kSilenceTenths) return Reply::Silence;
  }
}

// The receiver is told where the packet starts, and the packet follows only
// once the receiver has answered that: an answer read for the wrong line
// would put the next packet in the wrong place.
void Upload::Resynchronise(long position) {
  for (;;) {
    const std::string sync = FormatSync(position);
    Send(sync + "\r");
    Log("Send synchronisation packet\r\n" + Format("\tSeek : %ld\r\n", position) +
        Format("\tCRC : %04x\r\n", SentCrc16(sync.substr(0, sync.size() - 4))));
    const Reply got = WaitReply(static_cast<long>(sync.size()));
    if (got == Reply::Cancelled || got == Reply::Broken) {
      broken_ = got == Reply::Broken;
      return;
    }
    if (got == Reply::Line && !reader_.line().empty() && reader_.line()[0] == '!') return;
    DropLateAnswers(static_cast<long>(sync.size()));
    Shrink();
  }
}

void Upload::DropLateAnswers(long packetChars) {
  const long onLine = params_.speed > 0 ? packetChars * 100 / params_.speed : 0;
  for (long waited = 0; waited < onLine + kDrainTenths && !Cancelled(); waited += kDrainTenths) {
    while (reader_.Receive(kDrainTenths) == LineReader::Result::Line && !Cancelled()) {
    }
  }
}

void Upload::LogPacket(const std::string& packet, long position, const std::string& reply) {
  Log("Send packet\r\n" + Format("\tPacket size : %d\r\n", static_cast<int>(packet.size())) +
      Format("\tPosition : %ld\r\n", position) + "\tCRC : " + packet.substr(packet.size() - 4) +
      "\r\n" + "Receive packet : " + reply + "\r\n");
}

bool Upload::End(bool ok) {
  if (IsMinitel(params_.modemType)) Send(std::string{static_cast<char>(kDc3), 'M'});
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  Log("Upload ended at " + NowText() + "\r\n");
  link_.closeLog();
  return ok;
}

}  // namespace

bool SendFile(worker::EngineLink& link, const DaxParams& params) {
  Upload u(link, params);
  return u.Run();
}

}  // namespace corvil::dax
