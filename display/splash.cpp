#include "display/splash.h"

#include <QPainter>

#include "resources/ids.h"

namespace corvil::display {

const char* SplashNameForHeight(int client_height) {
  if (client_height < 325) return bitmap::SplashSmall;
  if (client_height < 448) return bitmap::SplashMedium;
  return bitmap::SplashLarge;
}

void Splash::Drop() {
  shown_ = false;
  loaded_ = false;
  bitmap_ = QImage();
}

void Splash::Draw(Surface& surface) {
  const QRect client = surface.rect();
  if (!loaded_) {
    loaded_ = true;  // once chosen, the picture stays until the splash goes
    if (source_) bitmap_ = source_->Bitmap(SplashNameForHeight(client.height()));
  }
  if (bitmap_.isNull() || bitmap_.width() < client.width())
    surface.Fill(client, qRgb(255, 255, 255));
  if (bitmap_.isNull()) return;
  const QPoint at((client.width() - bitmap_.width()) / 2, (client.height() - bitmap_.height()) / 2);
  {
    QPainter p(&surface.image());
    p.drawImage(at, bitmap_);
  }
  surface.AddDamage(client);
}

void DrawMinimised(Surface& surface, const QImage& icon, std::string_view progress,
                   const MinimisedStyle& style) {
  const QRect client = surface.rect();
  if (client.isEmpty()) return;
  QPainter p(&surface.image());
  if (progress.empty()) {
    if (!icon.isNull())
      p.drawImage(
          QPoint((client.width() - icon.width()) / 2, (client.height() - icon.height()) / 2), icon);
  } else {
    p.fillRect(client, style.frame);
    const QRect inner = client.adjusted(1, 1, -1, -1);
    p.fillRect(inner, style.window);
    p.setPen(style.text);
    p.setFont(style.title_font);
    p.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine,
               QString::fromUtf8(progress.data(), static_cast<qsizetype>(progress.size())));
  }
  p.end();
  surface.AddDamage(client);
}

}  // namespace corvil::display
