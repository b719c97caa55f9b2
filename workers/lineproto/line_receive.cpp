#include "workers/lineproto/line_receive.h"

#include <array>
#include <cstdio>

#include "workers/engine/local_name.h"
#include "workers/engine/log_time.h"
#include "workers/lineproto/line_packet.h"

namespace corvil::lineproto {
namespace {

using worker::DisplayName;
using worker::LocalFileName;
using worker::LocalPath;

constexpr long kBlockSize = 2048;
constexpr long kSubPacketSize = 64;
constexpr int kSlots = 32;
// The "I" packet must come among the first packets read.
constexpr int kMaxPacketsBeforeAnnounce = 9;
constexpr int kDrainTenths = 10;

struct Slot {
  bool stored = false;    // a "D" packet arrived for it
  bool received = false;  // its checksum was right and its bytes are kept
  Packet packet;
  std::vector<std::uint8_t> bytes;
};

std::string Now() { return worker::LogTimeNow(); }

class Download {
 public:
  explicit Download(worker::EngineLink& link) : link_(link) {}
  ~Download() { Close(); }

  bool Run();

 private:
  bool Abort() {
    Close();
    Log("Download aborted at " + Now() + "\r\n");
    return false;
  }
  void Close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
  }
  void Log(const std::string& line) { link_.writeLog(line); }
  void Answer(std::string_view text) {
    const std::vector<std::uint8_t> bytes = AnswerPacket(text);
    link_.sendBytes(bytes.data(), bytes.size());
  }
  bool Read() { return ReadPacket(link_, packet_); }
  bool ReceiveBlock(long& received);

  worker::EngineLink& link_;
  Packet packet_;
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string shownName_;
  long size_ = 0;
  std::array<Slot, kSlots> slots_;
};

bool Download::Run() {
  Log("Download started at " + Now() + "\r\n");
  for (int count = 1;; ++count) {
    if (!Read() || count > kMaxPacketsBeforeAnnounce) return Abort();
    if (packet_.type == 'I') break;
  }
  const std::string announce = DecodeText(packet_.data);
  char name[256] = {};
  long size = 0;
  if (std::sscanf(announce.c_str(), "%255s %ld", name, &size) < 1) name[0] = 0;
  size_ = size < 0 ? 0 : size;  // a negative size is no size
  shownName_ = std::string(DisplayName(name));
  path_ = LocalPath(link_.workDirectory(), LocalFileName(name));
  link_.reportProgress(0, size_, shownName_);
  file_ = std::fopen(path_.c_str(), "wb");
  if (file_ == nullptr) {
    Log("Unable to open file " + path_ + "\r\n");
    return Abort();
  }
  Log("Receiving file " + path_ + "\r\n");
  Answer(" I1.0 0 Velanor");

  long received = 0;
  const long blocks = size_ > 0 ? (size_ + kBlockSize - 1) / kBlockSize : 0;
  for (long b = 0; b < blocks; ++b)
    if (!ReceiveBlock(received)) return Abort();

  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!closed) {
    Log("Unable to write file " + path_ + "\r\n");
    return Abort();
  }
  Answer(" GOK");
  Log("Download ended at " + Now() + "\r\n");
  return true;
}

bool Download::ReceiveBlock(long& received) {
  do {
    if (!Read()) return false;
  } while (packet_.type != 'N');
  const std::string header = DecodeText(packet_.data);
  long count = 0;
  if (std::sscanf(header.c_str(), "%*s %ld", &count) != 1) count = 0;
  // A block is at most 2048 bytes: more would not fit the 32 sub-packets.
  if (count < 0 || count > kBlockSize) return false;
  const int n = static_cast<int>((count + kSubPacketSize - 1) / kSubPacketSize);

  do {
    Answer(" NOK");
    slots_.fill(Slot{});
    if (!Read()) return false;
  } while (packet_.type != 'D');

  for (;;) {
    while (packet_.type != 'M') {
      if (packet_.type == 'D' && packet_.seq() >= 0 && packet_.seq() < kSlots) {
        Slot& slot = slots_[static_cast<std::size_t>(packet_.seq())];
        slot.stored = true;
        slot.packet = packet_;
      }
      if (!Read()) return false;
    }
    std::string missing;
    for (int i = 0; i < n; ++i) {
      Slot& slot = slots_[static_cast<std::size_t>(i)];
      if (slot.received) continue;
      if (slot.stored && ChecksumMatches(slot.packet)) {
        slot.bytes = DecodeData(slot.packet.data);
        slot.received = true;
      } else {
        missing += static_cast<char>(i + 32);
      }
    }
    if (missing.empty()) break;
    // Let the server finish what it was sending before asking again.
    while (link_.getLinkByte(kDrainTenths) >= 0) {
    }
    if (link_.cancelRequested()) return false;
    Answer(" F" + missing);
    do {
      if (!Read()) return false;
    } while (packet_.type != 'D');
  }

  for (int i = 0; i < n; ++i) {
    const std::vector<std::uint8_t>& bytes = slots_[static_cast<std::size_t>(i)].bytes;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
      Log("Unable to write file " + path_ + "\r\n");
      return false;
    }
    received += static_cast<long>(bytes.size());
  }
  link_.reportProgress(received, size_, shownName_);
  Answer(" MOK");
  return true;
}

}  // namespace

bool ReceiveFile(worker::EngineLink& link) {
  Download d(link);
  return d.Run();
}

}  // namespace corvil::lineproto
