// The JPEG worker's side of the photo messages: it announces itself with
// Corvil_StartJPEG, pulls every byte of the JPEG data with Corvil_GetByte,
// hands the bitmap over with Corvil_Bitmap and the rows with Corvil_PutRow
// (each acknowledged by the host, or sent when JPEGSend is set), and ends
// with Corvil_StopJPEG. Every wait is a nested message loop that ends when
// the host acknowledges, asks the worker to stop, or goes away.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/platform/window_messages.h"
#include "workers/jpeg/photo_decoder.h"

namespace corvil::platform {
class MessageQueue;
class SharedBlock;
}  // namespace corvil::platform

namespace corvil::transfer {
class TransferBlock;
}

namespace corvil::jpeg {

class JpegWorker final : public PhotoInput, public PhotoOutput {
 public:
  JpegWorker();
  ~JpegWorker() override;
  JpegWorker(const JpegWorker&) = delete;
  JpegWorker& operator=(const JpegWorker&) = delete;

  // The whole life of the worker: `arguments` are the words after the
  // program's name ("%x %d %x %x"). Gives the exit code.
  int Run(const std::vector<std::string>& arguments);

  // PhotoInput, PhotoOutput.
  int PullByte(int tenths) override;
  void Bitmap(const uint8_t* header, size_t header_bytes, size_t pixel_bytes) override;
  void Row(int number, const uint8_t* row, size_t bytes) override;
  bool Stopped() const override { return stop_; }

 private:
  platform::LResult WindowProc(platform::Hwnd hwnd, uint16_t message, uint16_t wParam,
                               uint32_t lParam);
  bool HostAlive();
  // One message fetched and dispatched; WM_QUIT sets the stop flag.
  void PumpOne(platform::Message& m);
  // Until the host's acknowledgement, the stop flag or the host's end.
  void WaitForAcknowledgement();

  std::unique_ptr<platform::MessageQueue> queue_;
  std::unique_ptr<platform::SharedBlock> shared_;
  std::unique_ptr<transfer::TransferBlock> block_;
  platform::Hwnd host_ = 0;
  platform::Hwnd window_ = 0;
  int jpeg_send_ = 0;
  uint16_t start_ = 0, stop_msg_ = 0, get_byte_ = 0, bitmap_ = 0, put_row_ = 0;
  bool stop_ = false;
  bool acknowledged_ = false;
};

}  // namespace corvil::jpeg
