#include "shell/main/photo_wiring.h"

#include <memory>

#include "display/photo_table.h"
#include "resources/ids.h"
#include "shell/automate/runner.h"
#include "shell/main/page_wiring.h"
#include "shell/main/port_primitives.h"
#include "shell/main/program.h"
#include "shell/main/terminal_host.h"
#include "shell/main/window_proc.h"
#include "shell/platform/main_window.h"
#include "transfer/photo_reception.h"

namespace corvil::shell {

namespace {

class WindowPhotoFront : public transfer::PhotoFrontEnd {
 public:
  explicit WindowPhotoFront(display::PhotoTable& table) : table_(table) {}

  // The wait runs inside the worker's Corvil_GetByte: a quit it takes is
  // posted again for the loop around that message, which would otherwise
  // wait on.
  int NextByte(int tenths) override {
    const bool quitting = P().quitting;
    const int c = shell::NextByte(tenths);
    if (P().quitting && !quitting) platform::PostQuitMessage(0);
    return c;
  }
  void ReturnBytes(const std::vector<uint8_t>& bytes) override {
    Program& p = P();
    p.returned.insert(p.returned.begin(), bytes.begin(), bytes.end());
  }
  bool IdlePictureShown() override { return P().renderer && P().renderer->splash_shown(); }
  void ClearScreen() override { P().command_host.ClearScreen(); }

  void PlacePhoto(const uint8_t* header, size_t headerBytes, size_t pixelBytes) override {
    const terminal::Page& page = P().terminal->page;
    const bool stored =
        table_.Place(header, headerBytes, pixelBytes, page.photo_row(), page.photo_column());
    automate::LogEvent(stored ? "photo placed" : "photo not stored");
  }
  void PutPhotoRow(int number, const uint8_t* row, size_t bytes) override {
    table_.PutRow(number, row, bytes);
    ShowDrawn();
  }
  void FinishPhoto() override {
    table_.Finish();
    ShowDrawn();
  }
  void PhotoEnded() override {
    Program& p = P();
    p.jpeg_running = false;
    p.worker = 0;
    automate::LogEvent("photo end");
    if (p.replaying && p.pages) p.pages->keeper.replay().PhotoDone();
    // What arrived meanwhile is the decoder's again.
    PostReceivedData();
  }
  void WorkerMissing() override {
    P().jpeg_running = false;
    ErrorBox(str::WorkerMissing);
    platform::PostMessage(P().window, platform::wm::Close, 0, 0);
  }

 private:
  display::PhotoTable& table_;
};

}  // namespace

PhotoWiring::PhotoWiring(display::Renderer& r) : renderer(r) {}

PhotoWiring::~PhotoWiring() { renderer.SetPhotoLayer(nullptr); }

void CreatePhotoReception() {
  Program& p = P();
  if (p.photos || !p.transfer_memory || !p.terminal || !p.renderer) return;
  p.photos = std::make_unique<PhotoWiring>(*p.renderer);
  PhotoWiring& w = *p.photos;
  w.table = std::make_unique<display::PhotoTable>(p.terminal->page, *p.renderer);
  w.front = std::make_unique<WindowPhotoFront>(*w.table);
  w.reception = std::make_unique<transfer::PhotoReception>(p.window, *p.transfer_memory, *w.front,
                                                           p.jpeg_send);
  p.renderer->SetPhotoLayer(w.table.get());
}

transfer::PhotoReception* Photos() { return P().photos ? P().photos->reception.get() : nullptr; }
display::PhotoTable* PhotoPictures() { return P().photos ? P().photos->table.get() : nullptr; }

void StartPhoto(long length) {
  Program& p = P();
  automate::LogEvent("photo start");
  if (!P().photos || p.jpeg_running) return;
  p.jpeg_running = true;
  if (!P().photos->reception->Start(length)) p.jpeg_running = false;
}

void ClearPhotos() {
  if (P().photos) P().photos->table->Clear();
}

std::optional<platform::LResult> PhotoMessage(uint16_t message, uint16_t wParam, uint32_t lParam) {
  if (!P().photos) return std::nullopt;
  const std::optional<platform::LResult> r =
      P().photos->reception->HandleMessage(message, wParam, lParam);
  if (r) P().worker = P().photos->reception->Worker();
  return r;
}

void PhotoTick() {
  if (P().photos) P().photos->reception->OnTimer();
}

}  // namespace corvil::shell
