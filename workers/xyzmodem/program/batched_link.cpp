#include "workers/xyzmodem/program/batched_link.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace corvil::xyzmodem {
namespace {

constexpr std::uint32_t kProgressEveryMs = 50;
// What the shell keeps free in the port's queue before it hands bytes over.
constexpr unsigned kQueueReserve = 1024;
// Below this much room, the line gets a moment to drain first.
constexpr std::size_t kSmallPiece = 512;
constexpr int kRecounts = 5;

std::size_t Room(unsigned queued) {
  return queued + kQueueReserve < worker::kOutputQueueSize
             ? worker::kOutputQueueSize - kQueueReserve - queued
             : 0;
}

}  // namespace

BatchedLink::BatchedLink(worker::EngineLink& inner, std::size_t piece)
    : inner_(inner), piece_(piece) {
  out_.reserve(piece_);
}

// The host learns that the port's queue drained only when it writes or
// polls the port, and the shell would wait for the next tick of the host's
// clock when the queue looks full. What fits goes now: each hand-over also
// tells the worker how full the queue is.
void BatchedLink::FlushBytes() {
  std::size_t sent = 0;
  while (sent < out_.size()) {
    const std::size_t left = out_.size() - sent;
    std::size_t room = Room(inner_.outputQueued());
    // The host counts the queue again just after it took the last bytes.
    for (int i = 0; i < kRecounts && room == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      room = Room(inner_.outputQueued());
    }
    if (room == 0 || inner_.cancelRequested()) {
      inner_.sendBytes(out_.data() + sent, left);  // the shell waits as it must
      ++sendsOut_;
      break;
    }
    if (room < std::min(left, kSmallPiece)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::size_t n = std::min(left, room);
    inner_.sendBytes(out_.data() + sent, n);
    ++sendsOut_;
    sent += n;
  }
  out_.clear();
}

void BatchedLink::FlushProgress() {
  if (!progressHeld_) return;
  progressHeld_ = false;
  lastReport_ = inner_.milliseconds();
  inner_.reportProgress(done_, total_, " ");
}

void BatchedLink::Flush() {
  FlushBytes();
  FlushProgress();
}

int BatchedLink::getLinkByte(int tenths) {
  const int ready = inner_.pollLinkByte();
  if (ready >= 0) return ready;
  Flush();
  return inner_.getLinkByte(tenths);
}

void BatchedLink::sendBytes(const std::uint8_t* data, std::size_t n) {
  ++sendsIn_;
  // What was gathered before the user's cancel is moot: the cancel sequence
  // that follows should not wait behind it on a slow line.
  if (!cancelSeen_ && inner_.cancelRequested()) {
    cancelSeen_ = true;
    out_.clear();
  }
  if (out_.size() + n > piece_) FlushBytes();
  if (n >= piece_) {
    inner_.sendBytes(data, n);
    ++sendsOut_;
    return;
  }
  out_.insert(out_.end(), data, data + n);
}

void BatchedLink::reportProgress(long done, long total, const std::string& name) {
  // A new name, and the first report, always go at once.
  const std::uint32_t now = inner_.milliseconds();
  if (name != " " || !reported_ || now - lastReport_ >= kProgressEveryMs) {
    FlushBytes();
    progressHeld_ = false;
    reported_ = true;
    lastReport_ = now;
    inner_.reportProgress(done, total, name);
    return;
  }
  progressHeld_ = true;
  done_ = done;
  total_ = total;
}

bool BatchedLink::askUploadName(std::string& directory, std::string& name) {
  Flush();
  return inner_.askUploadName(directory, name);
}

bool BatchedLink::askDownloadName(std::string& name) {
  Flush();
  return inner_.askDownloadName(name);
}

void BatchedLink::pauseTenths(int tenths) {
  Flush();
  inner_.pauseTenths(tenths);
}

void BatchedLink::showMessage(const std::string& text) {
  Flush();
  inner_.showMessage(text);
}

unsigned BatchedLink::outputQueued() {
  FlushBytes();
  return inner_.outputQueued();
}

}  // namespace corvil::xyzmodem
