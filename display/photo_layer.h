// The photographs received in the Videotex stream, as the repaint sees them.
// Photo reception stores the pictures and implements this; the renderer
// asks it to drop overwritten pictures and to paint those a repaint meets.
#pragma once

#include <QRect>

#include "display/surface.h"
#include "display/videotex_faces.h"

namespace corvil::display {

class PhotoLayer {
 public:
  virtual ~PhotoLayer() = default;
  // DropStalePhotos: release the pictures none of whose cells keeps its tag.
  virtual void DropStale() = 0;
  // DrawPhotos: paint the parts of the stored pictures that meet `pixels`.
  virtual void Draw(Surface& surface, const QRect& pixels, glyphs::CellSize cell, int mode) = 0;
  // Whether picture `number` (1-63, bits 24-29 of a tagged cell) is stored:
  // a cell tagged for a picture that is not is drawn as an ordinary cell.
  virtual bool Shows(int number) const = 0;
};

}  // namespace corvil::display
