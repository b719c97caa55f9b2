// The pictures of the resource library, drawn by code: the splash picture at
// any size and the icons.
#pragma once

#include "resources/artwork/canvas.h"

namespace corvil::artwork {

// The start-up picture: a Videotex terminal under the title.
Canvas DrawSplash(int width, int height);

// A 32 x 32 icon; background pixels are Transparent. Unknown ids give none.
bool DrawIcon(int id, Canvas& out);

}  // namespace corvil::artwork
