#include "tools/corvil-render/page_drawing.h"

namespace corvil::render {

jpeg::PhotoOutput& DrawingHost::PhotoReceiver() {
  return photos_ ? static_cast<jpeg::PhotoOutput&>(placing_) : StreamHost::PhotoReceiver();
}

void DrawingHost::Placing::Bitmap(const uint8_t* header, size_t header_bytes, size_t pixel_bytes) {
  const terminal::Page* page = host_.page();
  if (host_.photos_ && page)
    host_.photos_->Place(header, header_bytes, pixel_bytes, page->photo_row(),
                         page->photo_column());
}

void DrawingHost::Placing::Row(int number, const uint8_t* row, size_t bytes) {
  if (host_.photos_) host_.photos_->PutRow(number, row, bytes);
}

PageDrawing::PageDrawing(terminal::Page& page, const glyphs::GlyphFont& glyphs, DrawingHost& host,
                         int font_size, bool grey)
    : host_(host),
      view_(page),
      renderer_(view_, glyphs, surface_),
      modes_(renderer_, window_),
      photos_(page, renderer_) {
  renderer_.SetVideotexSize(font_size);
  renderer_.SettleGrey(display::DisplayDepth::TrueColour);
  renderer_.SetColourMode(grey);
  renderer_.DropSplash(false);
  modes_.ModeChanged(page.mode());
  host_.UseRenderer(&renderer_);
  host_.UseModes(&modes_);
  renderer_.SetPhotoLayer(&photos_);
  host_.UsePhotos(&photos_);
}

PageDrawing::~PageDrawing() {
  host_.UseRenderer(nullptr);
  host_.UseModes(nullptr);
  host_.UsePhotos(nullptr);
}

std::string PageDrawing::WritePng(const std::string& path, bool repaint) {
  if (repaint) renderer_.RedrawAll();
  if (!surface_.image().save(QString::fromStdString(path), "PNG")) return "cannot write " + path;
  return {};
}

}  // namespace corvil::render
