#include "workers/xyzmodem/channel.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace corvil::xyzmodem {

int Channel::poll() {
    if (back_ >= 0) return std::exchange(back_, -1);
    if (aborted()) return kAborted;
    int c = link_.pollLinkByte();
    if (c >= 0) return c;
    return aborted() ? kAborted : kTimeout;
}

void Channel::purge(int tenths) {
    // Bounded, so that a line that never falls quiet cannot hold us here.
    for (long dropped = 0; dropped < (1L << 20); ++dropped)
        if (get(tenths) < 0) return;
}

void Channel::drain() {
    back_ = -1;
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
        std::size_t n = std::min(kChunk, out_.size() - done);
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
    while (link_.outputQueued() + need > worker::kOutputQueueSize && !aborted())
        link_.pauseTenths(0);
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
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (line[0]) link_.writeLog(line);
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
