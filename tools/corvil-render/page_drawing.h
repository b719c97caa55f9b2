// corvil-render's drawing: the renderer over the decoded page, on a window
// without a screen, fed by the stream host as the main window's host would
// feed it; and the client area written as PNG.
#pragma once

#include <string>

#include "display/glyph_font.h"
#include "display/headless_window.h"
#include "display/mode_control.h"
#include "display/page_view.h"
#include "display/photo_table.h"
#include "display/renderer.h"
#include "display/rendering_host.h"
#include "display/surface.h"
#include "tools/corvil-render/stream_host.h"

namespace corvil::render {

class DrawingHost : public display::RenderingHost<StreamHost> {
 public:
  using RenderingHost::RenderingHost;
  void UseModes(display::ModeControl* modes) { modes_ = modes; }
  void ModeChanged(int mode) override {
    if (modes_) modes_->ModeChanged(mode);
  }
  // Photographs are placed and painted as corvil does.
  void UsePhotos(display::PhotoTable* photos) { photos_ = photos; }
  void PageClearing() override {
    if (photos_) photos_->Clear();
  }

 protected:
  jpeg::PhotoOutput& PhotoReceiver() override;
  void PhotoFinished() override {
    if (photos_) photos_->Finish();
  }

 private:
  class Placing : public jpeg::PhotoOutput {
   public:
    explicit Placing(DrawingHost& host) : host_(host) {}
    void Bitmap(const uint8_t* header, size_t header_bytes, size_t pixel_bytes) override;
    void Row(int number, const uint8_t* row, size_t bytes) override;

   private:
    DrawingHost& host_;
  };
  display::ModeControl* modes_ = nullptr;
  display::PhotoTable* photos_ = nullptr;
  Placing placing_{*this};
};

class PageDrawing {
 public:
  // Draws `page` of `mode` at once, then follows the host's requests.
  PageDrawing(terminal::Page& page, const glyphs::GlyphFont& glyphs, DrawingHost& host,
              int font_size, bool grey);
  ~PageDrawing();

  // Writes the client area; returns an error message, empty on success.
  std::string WritePng(const std::string& path, bool repaint);

 private:
  DrawingHost& host_;
  display::PageView view_;
  display::Surface surface_;
  display::Renderer renderer_;
  display::HeadlessWindow window_;
  display::ModeControl modes_;
  display::PhotoTable photos_;
};

}  // namespace corvil::render
