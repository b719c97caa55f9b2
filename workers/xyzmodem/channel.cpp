#include "workers/xyzmodem/channel.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace corvil::xyzmodem {

bool Channel::refill() {
  inPos_ = 0;
  inLen_ = link_.readLinkBytes(in_, sizeof in_);
  return inLen_ > 0;
}

int Channel::getSlow(int tenths) {
  if (!aborted_) {
    if (refill()) return in_[inPos_++];
    int c = link_.getLinkByte(tenths);
    if (c >= 0) return c;
  }
  return aborted() ? kAborted : kTimeout;
}

int Channel::poll() {
  if (back_ >= 0) return std::exchange(back_, -1);
  if (aborted()) return kAborted;
  if (inPos_ < inLen_ || refill()) return in_[inPos_++];
  return kTimeout;
}

void Channel::purge(int tenths) {
  // Bounded, so that a line that never falls quiet cannot hold us here.
  for (long dropped = 0; dropped < (1L << 20); ++dropped)
    if (get(tenths) < 0) return;
}

void Channel::drain() {
  back_ = -1;
  inPos_ = inLen_ = 0;
  for (unsigned dropped = 0; dropped < worker::kOutputQueueSize; ++dropped)
    if (link_.pollLinkByte() < 0) return;
}

bool Channel::aborted() {
  if (!aborted_ && link_.cancelRequested()) aborted_ = true;
  return aborted_;
}

void Channel::put(const std::uint8_t* data, std::size_t n) {
  out_.insert(out_.end(), data, data + n);
  if (out_.size() >= kChunk) flush();
}

void Channel::putText(const char* text) {
  while (*text) out_.push_back(static_cast<std::uint8_t>(*text++));
  if (out_.size() >= kChunk) flush();
}

void Channel::flush() {
  std::size_t done = 0;
  while (done < out_.size()) {
    std::size_t n = std::min(kPiece, out_.size() - done);
    send(out_.data() + done, n);
    done += n;
  }
  out_.clear();
}

void Channel::flushUnlessCancelled() {
  if (aborted())
    out_.clear();
  else
    flush();
}

void Channel::send(const std::uint8_t* data, std::size_t n) {
  // The host's port queue holds kOutputQueueSize bytes: keep 1024 of it free.
  const unsigned need = static_cast<unsigned>(n == 1 ? 0 : n) + 1024;
  while (link_.outputQueued() + need > worker::kOutputQueueSize && !aborted()) link_.pauseTenths(0);
  if (n == 1)
    link_.sendByte(data[0]);
  else
    link_.sendBytes(data, n);
}

int Channel::tenthsLeft(std::uint32_t start, int tenths) {
  std::uint32_t elapsed = now() - start;
  std::uint32_t limit = static_cast<std::uint32_t>(tenths) * 100;
  if (elapsed >= limit) return 0;
  return static_cast<int>((limit - elapsed + 99) / 100);
}

void Channel::log(const char* format, ...) {
  va_list args, again;
  va_start(args, format);
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (n > 0) {
    std::string line(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(line.data(), line.size(), format, again);
    line.resize(static_cast<std::size_t>(n));
    link_.writeLog(line);
  }
  va_end(again);
}

std::string timeText(std::time_t t) {
  char buf[64];
  std::tm tm{};
  if (const std::tm* local = std::localtime(&t)) tm = *local;
  // The ctime layout: "Wed Jun 30 21:49:08 1993".
  std::strftime(buf, sizeof buf, "%a %b %e %H:%M:%S %Y", &tm);
  return buf;
}

std::string timeNow() { return timeText(std::time(nullptr)); }

}  // namespace corvil::xyzmodem
