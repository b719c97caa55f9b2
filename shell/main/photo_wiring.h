// Photographs in the main program: the reception created at start-up over
// the transfer block, the photo table that the renderer repaints, the
// terminal host's start, the main window's messages and the tick.
#pragma once

#include <cstdint>
#include <optional>

#include "shell/platform/window_messages.h"

namespace corvil::display {
class PhotoTable;
}
namespace corvil::transfer {
class PhotoReception;
}

namespace corvil::shell {

// After the main window, the renderer and the transfer block exist.
void CreatePhotoReception();
void DestroyPhotoReception();
transfer::PhotoReception* Photos();
display::PhotoTable* PhotoPictures();

// The decoder met 0xFF 0xD8 (`length` as Host::PhotoStart gives it).
void StartPhoto(long length);
// The page is cleared: every picture goes.
void ClearPhotos();
std::optional<platform::LResult> PhotoMessage(uint16_t message, uint16_t wParam, uint32_t lParam);
void PhotoTick();

}  // namespace corvil::shell
