// The download: a header, the local file (new, resumed, or a listing that
// may be current already), the acceptance, then data packets answered one
// by one until the end marker.
#include <cstdio>
#include <cstdlib>
#include <string>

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

// Consecutive bad packets after which the transfer ends.
constexpr int kErrorBudget = 8;
constexpr std::size_t kFileBuffer = 4096;

class Download {
 public:
  Download(worker::EngineLink& link, const DaxParams& params)
      : link_(link), params_(params), progress_(link), reader_(link, params.speed, &progress_) {}
  ~Download() { CloseFile(); }

  bool Run();

 private:
  bool WaitForHeader();
  bool PrepareFile();
  bool Accept();
  bool DataLoop();
  bool Synchronise(const std::string& line, const std::string& packetLog);
  bool TakePacket(const std::string& line, const std::string& packetLog);
  bool End();
  bool Abort();
  bool Final(bool ok);

  void Log(const std::string& line) { link_.writeLog(line); }
  void Send(const std::string& text) {
    link_.sendBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  }
  void Fail(StringId id) {
    const std::string text = Text(id);
    Log("Error : " + text + "\r\n");
    link_.showMessage(text);
  }
  bool Cancelled() { return link_.cancelRequested(); }
  bool OpenFile(const char* mode);
  void CloseFile();
  // Where the next byte goes: kept here, since asking the stream costs a
  // system call for every packet.
  long FileOffset() const { return offset_; }
  // The file's date is the server's: set again after writes, at most every
  // 50 ms and at the end.
  void DateFile(bool now);
  void Report() { progress_.Report(position_, header_.size); }

  worker::EngineLink& link_;
  DaxParams params_;
  Progress progress_;
  LineReader reader_;
  Header header_;
  bool listing_ = false;
  long date_ = 0;
  long position_ = 0;
  long offset_ = 0;
  std::uint32_t dated_ = 0;
  int errors_ = 0;
  bool compression_ = false;
  std::string path_;
  std::FILE* file_ = nullptr;
  char buffer_[kFileBuffer];
};

bool Download::OpenFile(const char* mode) {
  CloseFile();
  file_ = std::fopen(path_.c_str(), mode);
  if (file_ != nullptr) std::setvbuf(file_, buffer_, _IOFBF, sizeof buffer_);
  return file_ != nullptr;
}

void Download::CloseFile() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

bool Download::Run() {
  reader_.reportProgress = true;
  reader_.eightBit = params_.eightBit;
  const long logStart = link_.logLength();
  Log("Download DAX started at " + NowText() + "\r\n");
  if (!WaitForHeader()) return Final(false);
  if (listing_) {
    // The host reads the listing's path in the text area; a listing leaves
    // nothing in the log.
    link_.publishText(header_.name);
    path_ = JoinPath(link_.iteWorkDirectory(), ListingFileName(header_.name));
    link_.cutLog(logStart);
  } else {
    path_ = JoinPath(link_.workDirectory(), LocalFileName(header_.name));
  }
  // A listing is reported under the name of its file, which the ITE reads.
  progress_.Report(
      0, header_.size,
      listing_ ? ListingFileName(header_.name) : std::string(DisplayName(header_.name)));
  Log("\tFull name : " + path_ + "\r\n");
  if (!PrepareFile() || !Accept()) return Final(false);
  return DataLoop();
}

bool Download::WaitForHeader() {
  for (;;) {
    if (Cancelled() || reader_.Receive(0) != LineReader::Result::Line) return false;
    const std::string& line = reader_.line();
    if (line.size() <= 4 || line == "@@!@@" || line[0] < '0' || line[0] > '9') continue;
    Header h;
    if (!ParseHeader(line, h)) continue;
    listing_ = IsListingName(h.name);
    date_ = listing_ ? Now() : static_cast<long>(std::strtoul(h.field3.c_str(), nullptr, 16));
    date_ &= ~1L;  // the two-second steps of a file date
    if (h.crc != 0 && h.crc != HeaderCrc(line)) {
      Log("Bad header :\r\n" + Format("\tCRC expected : 0x%x\r\n", h.crc) +
          Format("\tCRC computed : 0x%x\r\n", HeaderCrc(line)));
      Send("\r");  // the sender repeats its header
      continue;
    }
    Log("Receive file : " + h.name + "\r\n" + Format("\tSize : %ld\r\n", h.size));
    if (!listing_) Log("\tDate : " + DateText(date_) + "\r\n");
    // A negative size announces nothing that can be received.
    if (h.size < 0) continue;
    header_ = h;
    if (header_.mode == 438) header_.mode = kMode;
    reader_.eightBit = h.eightBit != 0;
    return true;
  }
}

bool Download::PrepareFile() {
  const long length = FileLength(path_);
  long localDate = date_;
  if (length < 0) {
    Log("\tNew file\r\n");
    if (!OpenFile("w+b")) {
      Send("?H\r");
      Fail(kCannotCreate);
      return false;
    }
    position_ = 0;
  } else {
    Log("\tFile already exists\r\n");
    if (!OpenFile("rb")) {
      Send("?H\r");
      Fail(kCannotUpdate);
      return false;
    }
    localDate = FileDate(path_) & ~1L;
    position_ = length;
    Log(Format("\tFile size : %ld\r\n", length));
    bool current = false;
    if (listing_) {
      CloseFile();
      const std::string local = FileCrc32Text(path_);
      Log("\tServer CRC : 0x" + header_.field3 + "  --  Local CRC : 0x" + local + "\r\n");
      current = local == header_.field3 && length == header_.size;
      if (current) {
        Send("#BREAK#\r");
        return false;
      }
    } else {
      Log("\tFile date : " + DateText(localDate) + "\r\n");
    }
    // A listing that changed, or a local file longer than the one announced,
    // is received again from its start.
    if (listing_ || length > header_.size) {
      position_ = 0;
      CloseFile();
      RemoveFile(path_);
      if (!OpenFile("w+b")) {
        Send("?H\r");
        Fail(kCannotCreate);
        return false;
      }
      localDate = date_;
      Log("\tFile removed, new version asked\r\n");
    }
  }
  CloseFile();
  if (localDate != date_) Log("Warning : file dates are different\r\n");
  Report();
  // Opened for update rather than for appending: a synchronisation may move
  // the writing back to a position already received.
  offset_ = position_;
  if (!OpenFile("r+b") || std::fseek(file_, position_, SEEK_SET) != 0) {
    Send("?H\r");
    Fail(kCannotUpdate);
    return false;
  }
  return true;
}

bool Download::Accept() {
  compression_ = header_.compression == 1;
  if (header_.level <= 3 && compression_) {
    const std::string text = Text(kVersionMismatch);
    Log("Warning : " + text + "\r\n");
    if (!link_.askYesNo(text, false)) {
      Send("?H\r");
      Log("Transfer aborted : bad compression method\r\n");
      return false;
    }
  }
  Send(FormatAcceptance(header_.level, position_) + "\r");
  return true;
}

bool Download::DataLoop() {
  reader_.size = header_.size;
  for (;;) {
    reader_.position = position_;
    if (reader_.Receive(0) != LineReader::Result::Line) {
      Log(Cancelled() ? "Interrupted by user\r\n" : "Other side does not talk no more\r\n");
      return Abort();
    }
    const std::string& line = reader_.line();
    if (line.empty()) {
      Log("Empty packet\r\n");
      continue;
    }
    const std::string packetLog =
        Format("Receive packet   size : %d\r\n\tCurrent file position : %ld\r\n",
               static_cast<int>(line.size()), FileOffset());
    if (line[0] == '+') {
      if (Cancelled()) {
        Log("Interrupted by user\r\n");
        return Abort();
      }
      if (!Synchronise(line, packetLog)) return Final(false);
      continue;
    }
    if (line.compare(0, 5, "@@!@@") == 0 || errors_ > kErrorBudget) return End();
    if (!TakePacket(line, packetLog)) return Final(false);
  }
}

bool Download::Synchronise(const std::string& line, const std::string& packetLog) {
  const Sync s = ParseSync(line);
  const std::uint16_t computed =
      line.size() >= 4 ? Crc16(std::string_view(line).substr(0, line.size() - 4)) : 0;
  const bool crcGood = header_.level <= 5 || (s.parsed && s.crc == computed);
  Log(packetLog + Format("\tSync : %ld\r\n", s.position));
  // Never beyond what was received, never before the file's start.
  if (s.position > FileOffset() || s.position < 0) {
    Send("#BREAK#\r");
    Fail(kBadSync);
    return false;
  }
  if (!crcGood) {
    Send("/H\r");
    Log(Format("\tCRC expected : 0x%x\r\n", s.crc) + Format("\tCRC computed : 0x%x\r\n", computed) +
        "\tReply : /H (Ask new synchro)\r\n");
    return true;
  }
  // What lies beyond the position is received again.
  std::fflush(file_);
  if (s.position < FileLength(path_)) CutFile(path_, s.position);
  std::fseek(file_, s.position, SEEK_SET);
  offset_ = s.position;
  Send("!H\r");
  position_ = s.position;
  Report();
  return true;
}

bool Download::TakePacket(const std::string& line, const std::string& packetLog) {
  DecodedPacket p;
  const bool good = DecodeDataPacket(line, reader_.runningCrc(), header_.level, reader_.eightBit,
                                     compression_, p);
  // An empty packet is the last one of a file that filled its last packet
  // exactly, or of an empty file; before the end it is a damaged one.
  if (!good || (p.length == 0 && position_ < header_.size)) {
    std::string log = packetLog;
    if (p.fault == PacketFault::Crc)
      log += Format("\tCRC expected : 0x%x\r\n", p.crcExpected) +
             Format("\tCRC computed : 0x%x\r\n", p.crcComputed);
    else if (p.fault == PacketFault::Dbin8)
      log += Format("\tFault in dbin8() : in[0] = 0x%02x, in[%d] = 0x%02x\r\n", p.dbin8.escape,
                    static_cast<int>(p.dbin8.index), p.dbin8.character);
    else if (p.fault == PacketFault::CDecode)
      log += "\tFault in cdecode ()\r\n";
    Log(log + Format("\tCurrent file position : %ld\r\n", FileOffset()) +
        "\tReply : ?H (BAD CRC)\r\n");
    if (!Cancelled()) Send("?H\r");
    ++errors_;
    return true;
  }
  long n = p.length;
  if (n > header_.size - position_) n = header_.size - position_ > 0 ? header_.size - position_ : 0;
  // The answer goes first: the next packet travels while this one is written.
  if (!Cancelled()) Send("!H\r");
  if (n >= 1) {
    if (std::fwrite(p.data.data(), 1, static_cast<std::size_t>(n), file_) !=
            static_cast<std::size_t>(n) ||
        std::fflush(file_) != 0) {
      Send("#BREAK#\r");
      Fail(kCannotUpdate);
      return false;
    }
    offset_ += n;
    DateFile(false);
  }
  position_ += n;
  if (position_ != FileOffset())
    Log(packetLog + Format("\tComputed file size : %ld\r\n", position_) +
        Format("\tReal file size     : %ld\r\n", FileOffset()));
  Report();
  errors_ = 0;
  return true;
}

void Download::DateFile(bool now) {
  constexpr std::uint32_t kEveryMs = 50;
  const std::uint32_t ms = link_.milliseconds();
  if (!now && ms - dated_ < kEveryMs) return;
  dated_ = ms;
  SetFileDate(path_, date_);
}

bool Download::End() {
  std::fflush(file_);
  std::fseek(file_, 0, SEEK_END);
  const long length = std::ftell(file_);
  bool ok = false;
  if (errors_ == 0) {
    Send("#H\r");
    if (length == header_.size) {
      if (params_.sound) link_.beep(worker::Beep::Asterisk);
      Log("Normally terminated\r\n");
      ok = true;
    } else {
      Fail(kWrongSize);
    }
  } else {
    Send("#BREAK#\r");
    Fail(kTooManyErrors);
  }
  return Final(ok);
}

bool Download::Abort() {
  if (params_.sound) link_.beep(worker::Beep::Hand);
  Send("#BREAK#\r");
  Log("Transfer aborted\r\n");
  return Final(false);
}

bool Download::Final(bool ok) {
  progress_.Flush();
  if (file_ != nullptr) {
    CloseFile();
    SetFileDate(path_, date_);
  }
  Log("Download ended at " + NowText() + "\r\n");
  link_.closeLog();
  return ok;
}

}  // namespace

bool ReceiveFile(worker::EngineLink& link, const DaxParams& params) {
  Download d(link, params);
  return d.Run();
}

}  // namespace corvil::dax
