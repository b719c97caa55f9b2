// The photographs received on the page: where each one sits, its pixels, and
// its painting, band by band of ten pixel rows as the rows arrive and again
// at every repaint. A picture pixel is ch / 10 screen pixels high and wide,
// so ten pixel rows make one text row whatever the cell. The cells a picture
// covers carry its tag (Page::TagPhotoCells); a picture none of whose cells
// keeps its tag has been overwritten and is released at the next repaint.
#pragma once

#include <QImage>
#include <QRect>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "display/photo_layer.h"
#include "display/renderer.h"
#include "terminal/page.h"

namespace corvil::display {

// The most a picture's block may take (header and pixels); a larger one is
// not stored, as when memory runs out.
constexpr size_t kMaxPhotoBytes = 32u << 20;
// Tags hold 6 bits: photographs 1 to 63 can be told apart on one page.
constexpr int kMaxPhotos = 63;

class PhotoTable : public PhotoLayer {
 public:
  // Paints through `renderer` (its surface and cell size) onto `page`'s
  // cells; both must outlive the table.
  PhotoTable(terminal::Page& page, Renderer& renderer);

  // PlacePhoto: a picture whose header and colour table are `header`
  // (`header_bytes`) and whose pixel buffer is `pixel_bytes`, at the photo
  // position (row, column) of the page. False when it is not stored (a
  // damaged header, or no memory): its rows are then dropped.
  bool Place(const uint8_t* header, size_t header_bytes, size_t pixel_bytes, int row, int column);
  // PutPhotoRow: row `number` (1 at the top) of the picture being received;
  // a completed band is tagged and painted at once.
  void PutRow(int number, const uint8_t* row, size_t bytes);
  // FinishPhoto: the last, partial band of the picture is tagged and painted.
  void Finish();
  // The page was cleared: every picture goes.
  void Clear();

  // PhotoLayer.
  void DropStale() override;
  void Draw(Surface& surface, const QRect& pixels, glyphs::CellSize cell, int mode) override;
  bool Shows(int number) const override;

  int count() const;  // pictures stored
  // The picture being received (1-63), 0 when none.
  int receiving() const { return current_ + 1; }
  // Picture `number`'s place on the page, in cells; empty when none.
  QRect CellsOf(int number) const;

 private:
  struct Photo {
    std::vector<uint8_t> header;
    QImage pixels;  // top-down, 8-bit indexes into the picture's own colours
    int top = 0, left = 0, height = 0, width = 0;  // cells
    int bit_count = 8;
    size_t row_bytes = 0;
    int last_row = 0;  // the last row received
    uint64_t order = 0;
  };
  // A number for a new picture: a free one, or the oldest picture's, which
  // then goes (its cells become ordinary cells and are repainted).
  int FreeSlot();
  void Release(int slot);
  // Tags text row `band` of the picture in `slot` and paints it.
  void CompleteBand(int slot, int band);
  void Paint(Surface& surface, const Photo& photo, int r1, int r2, int c1, int c2,
             glyphs::CellSize cell, int mode) const;
  bool Tagged(int slot, int r1, int r2, int c1, int c2) const;

  terminal::Page& page_;
  Renderer& renderer_;
  std::array<std::unique_ptr<Photo>, kMaxPhotos> slots_;
  int current_ = -1;
  uint64_t placed_ = 0;
};

}  // namespace corvil::display
