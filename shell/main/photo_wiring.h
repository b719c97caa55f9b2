// Photographs in the main program: the reception created at start-up over
// the transfer block, the photo table that the renderer repaints, the
// terminal host's start, the main window's messages and the tick.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "shell/platform/window_messages.h"

namespace corvil::display {
class PhotoTable;
class Renderer;
}  // namespace corvil::display
namespace corvil::transfer {
class PhotoFrontEnd;
class PhotoReception;
}  // namespace corvil::transfer

namespace corvil::shell {

// The photographs' table, shown by the renderer, and their reception.
struct PhotoWiring {
  explicit PhotoWiring(display::Renderer& renderer);
  // The renderer stops drawing the table before it goes.
  ~PhotoWiring();
  PhotoWiring(const PhotoWiring&) = delete;
  PhotoWiring& operator=(const PhotoWiring&) = delete;

  display::Renderer& renderer;
  std::unique_ptr<display::PhotoTable> table;
  std::unique_ptr<transfer::PhotoFrontEnd> front;
  std::unique_ptr<transfer::PhotoReception> reception;
};

// After the main window, the renderer and the transfer block exist.
void CreatePhotoReception();
transfer::PhotoReception* Photos();
display::PhotoTable* PhotoPictures();

// The decoder met 0xFF 0xD8 (`length` as Host::PhotoStart gives it).
void StartPhoto(long length);
// The page is cleared: every picture goes.
void ClearPhotos();
std::optional<platform::LResult> PhotoMessage(uint16_t message, uint16_t wParam, uint32_t lParam);
void PhotoTick();

}  // namespace corvil::shell
