// The host's side of a photograph: it starts the JPEG worker when the stream
// holds the start of JPEG data, answers the worker's messages (the bytes of
// the data, the bitmap header, the rows, the end) and hands the picture to
// the display. A worker that dies without saying so ends its photograph at
// the next tick as if it had; the rows painted stay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "shell/platform/program_start.h"
#include "shell/platform/window_messages.h"
#include "terminal/photo_data.h"
#include "transfer/workerlink/messages.h"
#include "transfer/workerlink/transfer_block.h"

namespace corvil::platform {
class SharedBlock;
}

namespace corvil::transfer {

// What the photograph needs from the program around it.
class PhotoFrontEnd {
 public:
  virtual ~PhotoFrontEnd() = default;
  // The next received byte within `tenths` (the ring, or the replayed file).
  virtual int NextByte(int tenths) = 0;
  // Bytes looked at after the end of the data: the stream goes on with them.
  virtual void ReturnBytes(const std::vector<std::uint8_t>& bytes) = 0;
  // The start-up picture still covers the page: the screen is cleared first.
  virtual bool IdlePictureShown() = 0;
  virtual void ClearScreen() = 0;
  // PlacePhoto, PutPhotoRow, FinishPhoto of the display.
  virtual void PlacePhoto(const std::uint8_t* header, std::size_t headerBytes,
                          std::size_t pixelBytes) = 0;
  virtual void PutPhotoRow(int number, const std::uint8_t* row, std::size_t bytes) = 0;
  virtual void FinishPhoto() = 0;
  // The photograph is over (the worker's flag is clear): a replay takes its
  // next step, waiting bytes are decoded.
  virtual void PhotoEnded() = 0;
  // The worker could not start (the user is told; the program ends).
  virtual void WorkerMissing() = 0;
};

class PhotoReception {
 public:
  // `jpegSend`: the JPEGSend setting, the worker's second argument.
  PhotoReception(platform::Hwnd mainWindow, platform::SharedBlock& block, PhotoFrontEnd& front,
                 int jpegSend);

  using ProgramStarter = std::function<platform::StartedProgram(std::string_view commandLine)>;
  void SetProgramStarter(ProgramStarter starter) { starter_ = std::move(starter); }

  // 0xFF 0xD8 in the stream: the photo flag is set and the worker started.
  // `length`: the bytes of the photograph's entity still to come, -1 when
  // unknown. False when the worker could not start.
  bool Start(long length);
  // The worker's messages; a result when the message was one of them.
  std::optional<platform::LResult> HandleMessage(std::uint16_t message, std::uint16_t wParam,
                                                 std::uint32_t lParam);
  // The 100 ms tick: a worker that went away ends its photograph.
  void OnTimer();

  // The photo flag: from the start to the worker's end.
  bool Running() const { return running_; }
  platform::Hwnd Worker() const { return worker_; }
  pid_t WorkerPid() const { return workerPid_; }
  int JpegSend() const { return jpegSend_; }

 private:
  platform::LResult OnStart(platform::Hwnd worker);
  platform::LResult OnStop();
  bool WorkerVanished();

  platform::Hwnd main_;
  platform::SharedBlock& shared_;
  TransferBlock block_;
  PhotoFrontEnd& front_;
  int jpegSend_;
  MessageNumbers msg_;
  ProgramStarter starter_;
  terminal::PhotoData data_;
  bool running_ = false;
  platform::Hwnd worker_ = 0;
  pid_t workerPid_ = -1;
  std::uint8_t workerProgram_ = 0;
};

}  // namespace corvil::transfer
