// The extent of a photograph (JPEG data) embedded in a Videotex stream, so
// that the page scan finds no page boundary inside its compressed bytes.
#pragma once

#include "automation/byte_reader.h"

namespace corvil::automation {

// Called with the start-of-image marker 0xFF 0xD8 just read: reads the
// segments and the entropy-coded data up to the end-of-image marker. Data
// that do not follow the JPEG structure end the picture where they fail, so
// a damaged picture never swallows the rest of the file.
void SkipPhoto(ByteReader& in);

}  // namespace corvil::automation
