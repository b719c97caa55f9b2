/*
 * Runs one photo decoding as a conversation between two windows, with the picture passed through a
 * shared memory block. Run opens the block, announces its own window, then hands itself to
 * DecodePhoto, which calls back into PullByte, Bitmap and Row. These pump the message queue while
 * they wait, so WindowProc runs inside them and reports through acknowledged_ and stop_. The
 * header and the rows reuse one text area, so the host must finish with it before the next write.
 */
#include "workers/jpeg/jpeg_worker.h"

#include <algorithm>
#include <cstring>

#include "shell/platform/clock.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/shared_memory.h"
#include "transfer/workerlink/command_line.h"
#include "transfer/workerlink/messages.h"
#include "transfer/workerlink/transfer_block.h"

namespace corvil::jpeg {
namespace {

namespace wm = platform::wm;

// The display is a true-colour one here: the picture takes 256 grey levels
// (a display of 2 or 16 colours would take 2 or 4).
constexpr int kDisplayColours = 1 << 24;

}  // namespace

JpegWorker::JpegWorker() = default;
JpegWorker::~JpegWorker() = default;

int JpegWorker::Run(const std::vector<std::string>& arguments) {
  queue_ = std::make_unique<platform::MessageQueue>();
  std::string line;
  for (const std::string& w : arguments) line += (line.empty() ? "" : " ") + w;
  const transfer::WorkerArguments args = transfer::ParseWorkerArguments(line);
  host_ = args.hostWindow;
  jpeg_send_ = args.number;
  // Without a live host window, a non-zero selector and a zero offset, the worker leaves with 0
  // before it sends anything.
  if (!queue_->IsWindow(host_) || args.selector == 0 || args.offset != 0) return 0;
  shared_ =
      platform::SharedBlock::Open(transfer::SelectorText(args.selector), transfer::kBlockSize);
  if (shared_ == nullptr) return 0;
  block_ = std::make_unique<transfer::TransferBlock>(shared_->data());
  start_ = transfer::RegisterTransferMessage("StartJPEG");
  stop_msg_ = transfer::RegisterTransferMessage("StopJPEG");
  get_byte_ = transfer::RegisterTransferMessage("GetByte");
  bitmap_ = transfer::RegisterTransferMessage("Bitmap");
  put_row_ = transfer::RegisterTransferMessage("PutRow");
  window_ = queue_->CreateWindow([this](platform::Hwnd h, uint16_t m, uint16_t w, uint32_t l) {
    return WindowProc(h, m, w, l);
  });
  if (window_ == 0) return 0;

  acknowledged_ = false;
  queue_->PostMessage(host_, start_, window_, 0);
  WaitForAcknowledgement();
  if (!stop_ && HostAlive()) DecodePhoto(*this, *this, GreyLevelsFor(kDisplayColours));

  // Sent after a stop or a damaged picture too, as long as the host window still exists.
  if (queue_->IsWindow(host_)) queue_->SendMessage(host_, stop_msg_, 0, 0);
  queue_->DestroyWindow(window_);
  return 0;
}

platform::LResult JpegWorker::WindowProc(platform::Hwnd hwnd, uint16_t message, uint16_t wParam,
                                         uint32_t lParam) {
  if (message == wm::Destroy) {
    queue_->PostQuitMessage(0);
    return 0;
  }
  // Needs no action of its own, but its arrival wakes PumpOne so that PullByte can check the time.
  if (message == wm::Timer) return 0;
  // The host answers with the start message to acknowledge the announcement, the bitmap and each
  // posted row alike.
  if (message == start_) {
    acknowledged_ = true;
    return 0;
  }
  if (message == stop_msg_) {
    stop_ = true;
    return 0;
  }
  return queue_->DefWindowProc(hwnd, message, wParam, lParam);
}

// A vanished host also sets stop_, so the decoder's Stopped() test sees it.
bool JpegWorker::HostAlive() {
  if (queue_->IsWindow(host_)) return true;
  stop_ = true;
  return false;
}

void JpegWorker::PumpOne(platform::Message& m) {
  if (!queue_->GetMessage(m)) {
    stop_ = true;
    return;
  }
  queue_->DispatchMessage(m);
}

void JpegWorker::WaitForAcknowledgement() {
  platform::Message m;
  while (!acknowledged_ && !stop_ && HostAlive()) PumpOne(m);
}

// Each Corvil_GetByte lets the host wait up to a tenth of a second; the
// forwarded clock ticks measure the worker's own time-out.
int JpegWorker::PullByte(int tenths) {
  const uint32_t begin = platform::TickCount();
  for (;;) {
    if (!HostAlive()) return -1;
    const platform::LResult r = queue_->SendMessage(host_, get_byte_, 1, 0);
    if (r != -1) return r & 0xFF;
    if (stop_) return -1;
    platform::Message m;
    PumpOne(m);
    if (stop_) return -1;
    // Only a timer message can end the wait by time; after other messages the byte is asked for
    // again. With 25 tenths the limit is 2500 ms, and the unsigned difference stays right when the
    // tick count wraps.
    if (m.message == wm::Timer &&
        platform::TickCount() - begin >= static_cast<uint32_t>(tenths) * 100u)
      return -1;
  }
}

void JpegWorker::Bitmap(const uint8_t* header, size_t header_bytes, size_t pixel_bytes) {
  if (!HostAlive()) return;
  header_bytes = std::min(header_bytes, transfer::kTextSize);
  std::memcpy(block_->text(), header, header_bytes);
  // Still true from the previous acknowledgement, which would make the wait below return at once.
  acknowledged_ = false;
  // The size travels in 32 bits; a larger buffer is announced as the
  // largest, which the host cannot hold and refuses.
  const uint32_t pixels = static_cast<uint32_t>(std::min<size_t>(pixel_bytes, UINT32_MAX));
  queue_->PostMessage(host_, bitmap_, static_cast<uint16_t>(header_bytes), pixels);
  WaitForAcknowledgement();
}

void JpegWorker::Row(int number, const uint8_t* row, size_t bytes) {
  if (stop_ || !HostAlive()) return;
  // The text area is zeroed first: a row always carries its full size.
  std::memset(block_->text(), 0, transfer::kTextSize);
  std::memcpy(block_->text(), row, std::min(bytes, transfer::kTextSize));
  const auto n = static_cast<uint16_t>(number);
  // SendMessage returns after the host has handled the row, so the block is free again; a posted
  // row needs the wait below before the next one overwrites it.
  if (jpeg_send_ != 0) {
    queue_->SendMessage(host_, put_row_, n, static_cast<uint32_t>(bytes));
    return;
  }
  acknowledged_ = false;
  queue_->PostMessage(host_, put_row_, n, static_cast<uint32_t>(bytes));
  WaitForAcknowledgement();
}

}  // namespace corvil::jpeg
