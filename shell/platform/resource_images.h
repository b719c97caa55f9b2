// The resource library's pictures as Qt images, pixel for pixel.
#pragma once

#include <QImage>

#include "resources/resource_table.h"

namespace corvil::platform {

QImage BitmapImage(const res::Bitmap& bitmap);
// With the mask's transparent pixels transparent.
QImage IconImage(const res::Icon& icon);

}  // namespace corvil::platform
