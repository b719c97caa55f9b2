// corvil-render's drawing: the renderer over the decoded page, on a window
// without a screen, fed by the stream host as the main window's host would
// feed it; and the client area written as PNG.
#pragma once

#include <string>

#include "display/glyph_font.h"
#include "display/headless_window.h"
#include "display/mode_control.h"
#include "display/page_view.h"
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

 private:
  display::ModeControl* modes_ = nullptr;
};

class PageDrawing {
 public:
  // Draws `page` of `mode` at once, then follows the host's requests.
  PageDrawing(const terminal::Page& page, const glyphs::GlyphFont& glyphs, DrawingHost& host,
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
};

}  // namespace corvil::render
