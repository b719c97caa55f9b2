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

struct Wiring {
  std::unique_ptr<display::PhotoTable> table;
  std::unique_ptr<WindowPhotoFront> front;
  std::unique_ptr<transfer::PhotoReception> reception;
};

std::unique_ptr<Wiring> g_photos;

}  // namespace

void CreatePhotoReception() {
  Program& p = P();
  if (g_photos || !p.transfer_memory || !p.terminal || !p.renderer) return;
  g_photos = std::make_unique<Wiring>();
  g_photos->table = std::make_unique<display::PhotoTable>(p.terminal->page, *p.renderer);
  g_photos->front = std::make_unique<WindowPhotoFront>(*g_photos->table);
  g_photos->reception = std::make_unique<transfer::PhotoReception>(p.window, *p.transfer_memory,
                                                                   *g_photos->front, p.jpeg_send);
  p.renderer->SetPhotoLayer(g_photos->table.get());
}

void DestroyPhotoReception() {
  Program& p = P();
  if (!g_photos) return;
  if (p.renderer) p.renderer->SetPhotoLayer(nullptr);
  g_photos.reset();
  p.jpeg_running = false;
}

transfer::PhotoReception* Photos() { return g_photos ? g_photos->reception.get() : nullptr; }
display::PhotoTable* PhotoPictures() { return g_photos ? g_photos->table.get() : nullptr; }

void StartPhoto(long length) {
  Program& p = P();
  automate::LogEvent("photo start");
  if (!g_photos || p.jpeg_running) return;
  p.jpeg_running = true;
  if (!g_photos->reception->Start(length)) p.jpeg_running = false;
}

void ClearPhotos() {
  if (g_photos) g_photos->table->Clear();
}

std::optional<platform::LResult> PhotoMessage(uint16_t message, uint16_t wParam, uint32_t lParam) {
  if (!g_photos) return std::nullopt;
  const std::optional<platform::LResult> r =
      g_photos->reception->HandleMessage(message, wParam, lParam);
  if (r) P().worker = g_photos->reception->Worker();
  return r;
}

void PhotoTick() {
  if (g_photos) g_photos->reception->OnTimer();
}

}  // namespace corvil::shell
