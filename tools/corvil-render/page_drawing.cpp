#include "tools/corvil-render/page_drawing.h"

namespace corvil::render {

PageDrawing::PageDrawing(const terminal::Page& page, const glyphs::GlyphFont& glyphs,
                         DrawingHost& host, int font_size, bool grey)
    : host_(host), view_(page), renderer_(view_, glyphs, surface_), modes_(renderer_, window_) {
  renderer_.SetVideotexSize(font_size);
  renderer_.SettleGrey(display::DisplayDepth::TrueColour);
  renderer_.SetColourMode(grey);
  renderer_.DropSplash(false);
  modes_.ModeChanged(page.mode());
  host_.UseRenderer(&renderer_);
  host_.UseModes(&modes_);
}

PageDrawing::~PageDrawing() {
  host_.UseRenderer(nullptr);
  host_.UseModes(nullptr);
}

std::string PageDrawing::WritePng(const std::string& path, bool repaint) {
  if (repaint) renderer_.RedrawAll();
  if (!surface_.image().save(QString::fromStdString(path), "PNG")) return "cannot write " + path;
  return {};
}

}  // namespace corvil::render
