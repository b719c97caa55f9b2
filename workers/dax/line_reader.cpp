#include "workers/dax/line_reader.h"

#include "workers/dax/crc.h"
#include "workers/dax/packet.h"
#include "workers/dax/strings.h"

namespace corvil::dax {
namespace {

constexpr std::uint8_t kUs = 0x1F;
constexpr unsigned kMaxReportEvery = 1193;

// The characters between two progress reports: about a tenth of what the
// line carries in a second.
unsigned ReportEvery(long speed) {
  if (speed == 75) return 93;
  const std::uint16_t n = static_cast<std::uint16_t>(static_cast<std::uint16_t>(speed) / 12 - 7);
  return n == 0 || n > kMaxReportEvery ? kMaxReportEvery : n;
}

}  // namespace

LineReader::LineReader(worker::EngineLink& link, long lineSpeed, Progress* progress)
    : link_(link), progress_(progress), reportEvery_(ReportEvery(lineSpeed)) {
  line_.reserve(kBufferSize);
}

// Received bytes are taken in runs, but never past a CR: what follows the
// last line of a transfer belongs to the terminal. Only an empty ring waits.
int LineReader::NextByte(int tenths) {
  if (at_ < end_) return buffer_[at_++];
  if (link_.cancelRequested()) return -1;
  at_ = 0;
  end_ = link_.readLinkBytesThrough(buffer_, sizeof buffer_, '\r');
  if (end_ > 0) return buffer_[at_++];
  return link_.getLinkByte(tenths);
}

LineReader::Result LineReader::Receive(int tenths) {
  line_.clear();
  crc_ = 0;
  for (;;) {
    int c = NextByte(tenths);
    while (c == 0) c = NextByte(tenths);
    if (c < 0) return Result::Failed;
    // One sequence may follow another at once: each is skipped.
    while (!eightBit && c == kUs) {
      // A CR ends the skip too: a damaged byte that looks like US would
      // otherwise swallow every line until a LF that never comes.
      while (c >= 0 && c != '\n' && c != '\r') c = NextByte(tenths);
      if (c == '\n') c = NextByte(tenths);
      while (c == 0) c = NextByte(tenths);
      if (c < 0) return Result::Failed;
    }
    if (c == '\r') {
      if (line_.compare(0, 7, "#BREAK#") == 0) {
        link_.writeLog("Abort asked by other side\r\n");
        return Result::Break;
      }
      return Result::Line;
    }
    const std::size_t count = line_.size();
    if (count >= 4) crc_ = Crc16Byte(crc_, static_cast<std::uint8_t>(line_[count - 4]));
    if (count + 1 >= kBufferSize) {
      const std::string text = Text(kOverflow);
      link_.writeLog("Error : " + text + "\r\n");
      link_.showMessage(text);
      return Result::Overflow;
    }
    line_ += static_cast<char>(c);
    if (reportProgress && line_.size() % reportEvery_ == 0) {
      const long done = position + static_cast<long>(line_.size()) * 5 / 8;
      if (progress_ != nullptr)
        progress_->Report(done, size);
      else
        link_.reportProgress(done, size, " ");
    }
  }
}

}  // namespace corvil::dax
