// The pictures shown in the client area instead of the page: the splash
// picture from start-up until the first received byte, and the minimised
// picture (the program icon, or the progress of a running transfer).
#pragma once

#include <QFont>
#include <QImage>
#include <QRgb>

#include <string>
#include <string_view>

#include "display/surface.h"

namespace corvil::display {

// Where the pictures come from: the resource library's bitmaps and icons.
class PictureSource {
 public:
  virtual ~PictureSource() = default;
  // The bitmap resource of that name; a null image when there is none.
  virtual QImage Bitmap(std::string_view name) const = 0;
  // The icon of that number; a null image when there is none.
  virtual QImage Icon(int id) const = 0;
};

// "SABREL1" below 325 pixels of client height, "SABREL2" up to 447,
// "SABREL3" from 448.
const char* SplashNameForHeight(int client_height);

class Splash {
 public:
  // A null source draws the white background alone.
  explicit Splash(const PictureSource* source = nullptr) : source_(source) {}

  bool shown() const { return shown_; }
  // Takes the splash down for the rest of the run and releases its bitmap.
  void Drop();
  // DrawSplash: the bitmap chosen by the client height the first time,
  // centred, on white when it is narrower than the client area.
  void Draw(Surface& surface);

 private:
  const PictureSource* source_;
  bool shown_ = true;
  bool loaded_ = false;
  QImage bitmap_;
};

// The system colours and font of the minimised picture.
struct MinimisedStyle {
  QRgb frame = qRgb(0, 0, 0);
  QRgb window = qRgb(255, 255, 255);
  QRgb text = qRgb(0, 0, 0);
  QFont title_font;
};

// DrawMinimised. `progress` is the running transfer's progress text (UTF-8),
// empty when no transfer runs: then the icon is drawn centred.
void DrawMinimised(Surface& surface, const QImage& icon, std::string_view progress,
                   const MinimisedStyle& style);

}  // namespace corvil::display
