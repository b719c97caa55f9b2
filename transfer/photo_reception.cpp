#include "transfer/photo_reception.h"

#include <algorithm>

#include "shell/platform/message_queue.h"
#include "shell/platform/shared_memory.h"
#include "transfer/workerlink/command_line.h"

namespace corvil::transfer {

using platform::Hwnd;
using platform::LResult;

PhotoReception::PhotoReception(Hwnd mainWindow, platform::SharedBlock& block, PhotoFrontEnd& front,
                               int jpegSend)
    : main_(mainWindow),
      shared_(block),
      block_(block.data()),
      front_(front),
      jpegSend_(jpegSend),
      msg_(RegisterAllMessages()) {}

bool PhotoReception::Start(long length) {
  if (running_) return false;
  running_ = true;
  worker_ = 0;
  data_.Start(length);
  const std::string line = JpegCommandLine(main_, jpegSend_, shared_.selector());
  const platform::StartedProgram started = starter_ ? starter_(line) : platform::StartProgram(line);
  if (started.result < 32) {
    running_ = false;
    front_.WorkerMissing();
    return false;
  }
  workerPid_ = started.pid;
  workerProgram_ = started.programId;
  return true;
}

std::optional<LResult> PhotoReception::HandleMessage(std::uint16_t message, std::uint16_t wParam,
                                                     std::uint32_t lParam) {
  if (message < platform::wm::FirstRegistered) return std::nullopt;
  if (message == msg_.startJpeg) return OnStart(wParam);
  if (message == msg_.getByte) {
    // Only while a photograph runs: otherwise the ring is the decoder's.
    if (!running_) return -1;
    // A wait without limit would hold the worker until the next byte.
    const int wait = std::max<int>(wParam, 1);
    const int c = data_.Next([this](int tenths) { return front_.NextByte(tenths); }, wait);
    const std::vector<std::uint8_t> back = data_.TakeReturned();
    if (!back.empty()) front_.ReturnBytes(back);
    return c;
  }
  if (message == msg_.bitmap) {
    if (running_ && worker_ != 0)
      front_.PlacePhoto(block_.text(), std::min<std::size_t>(wParam, kTextSize), lParam);
    // Acknowledged in every case, also when the picture could not be stored.
    if (worker_ != 0) platform::PostMessage(worker_, msg_.startJpeg, 0, 0);
    return 0;
  }
  if (message == msg_.putRow) {
    if (running_ && worker_ != 0 && lParam <= kTextSize)
      front_.PutPhotoRow(wParam, block_.text(), lParam);
    if (jpegSend_ == 0 && worker_ != 0) platform::PostMessage(worker_, msg_.startJpeg, 0, 0);
    return 0;
  }
  if (message == msg_.stopJpeg) return OnStop();
  return std::nullopt;
}

LResult PhotoReception::OnStart(Hwnd worker) {
  // Only the worker this host started may take the slot, and only once.
  if (!running_ || worker_ != 0) return 0;
  if (workerProgram_ != 0 && (worker >> 8) != workerProgram_) return 0;
  if (worker == 0 || !platform::IsWindow(worker)) {
    // The data are then the decoder's again.
    running_ = false;
    front_.PhotoEnded();
    return 0;
  }
  worker_ = worker;
  if (front_.IdlePictureShown()) front_.ClearScreen();
  platform::PostMessage(worker_, msg_.startJpeg, 0, 0);
  return 0;
}

LResult PhotoReception::OnStop() {
  if (!running_) return 0;
  front_.FinishPhoto();
  running_ = false;
  worker_ = 0;
  workerProgram_ = 0;
  front_.PhotoEnded();
  return 0;
}

bool PhotoReception::WorkerVanished() {
  if (worker_ != 0) return !platform::IsWindow(worker_);
  platform::MessageQueue* q = platform::MessageQueue::Current();
  return workerPid_ > 0 && q != nullptr && q->ChildExitStatus(workerPid_).has_value();
}

void PhotoReception::OnTimer() {
  // A worker killed or crashed never sends Corvil_StopJPEG.
  if (running_ && WorkerVanished()) OnStop();
}

}  // namespace corvil::transfer
