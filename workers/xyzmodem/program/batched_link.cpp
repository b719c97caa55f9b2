#include "workers/xyzmodem/program/batched_link.h"

#include <algorithm>

namespace corvil::xyzmodem {
namespace {

constexpr std::uint32_t kProgressEveryMs = 50;
// What the shell keeps free in the port's queue before it hands bytes over.
constexpr unsigned kQueueReserve = 1024;
// Below this much room the bytes wait for the queue to drain.
constexpr std::size_t kSmallPiece = 512;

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

// What fits goes now; the rest goes through the shell, which waits for the
// host's word that the port's queue has drained (the host updates the count
// and wakes the worker as soon as the port takes more).
void BatchedLink::FlushBytes() {
  std::size_t sent = 0;
  while (sent < out_.size()) {
    const std::size_t left = out_.size() - sent;
    const std::size_t room = Room(inner_.outputQueued());
    // A sliver of room is not worth a message of its own.
    if (room < std::min(left, kSmallPiece) || inner_.cancelRequested()) {
      inner_.sendBytes(out_.data() + sent, left);  // the shell waits as it must
      ++sendsOut_;
      break;
    }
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
  FlushBytes();
  // A count held back waits for its time: handing it over at every wait
  // would cost a round trip each time the receive ring runs dry.
  if (ProgressDue()) FlushProgress();
  const int c = inner_.getLinkByte(tenths);
  if (ProgressDue()) FlushProgress();
  return c;
}

bool BatchedLink::ProgressDue() {
  return progressHeld_ && inner_.milliseconds() - lastReport_ >= kProgressEveryMs;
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
