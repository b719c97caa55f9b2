#include "display/terminal_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/charset.h"

namespace corvil::display {

namespace {

// A line of every kind of box drawing and the shades a BBS page uses.
constexpr char32_t kNeeded[] = {0x2500, 0x2502, 0x250C, 0x253C, 0x2550, 0x2551,
                                0x2554, 0x256C, 0x2580, 0x2588, 0x2591, 0x2593};

bool Usable(const QFont& font) {
  if (!QFontInfo(font).fixedPitch()) return false;
  const QFontMetrics m(font);
  return std::all_of(std::begin(kNeeded), std::end(kNeeded),
                     [&](char32_t c) { return m.inFontUcs4(c); });
}

QFont Build(const QString& family, const FontRequest& r) {
  QFont f(family);
  f.setPixelSize(std::clamp(std::abs(r.height), 4, 96));
  f.setWeight(static_cast<QFont::Weight>(std::clamp(r.weight, 100, 900)));
  f.setItalic(r.italic);
  f.setFixedPitch(true);
  f.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
  f.setKerning(false);
  return f;
}

}  // namespace

TerminalFont MakeTerminalFont(const FontRequest& request) {
  TerminalFont t;
  const QString asked = QString::fromStdString(charset::Cp1252ToUtf8(request.face));
  QFont font = Build(asked, request);
  const QString obtained = QFontInfo(font).family();
  // The name is taken when it was found, or when its substitute fits a
  // terminal as well (the metric twin of a classic face, for instance).
  if (asked.isEmpty() || !Usable(font)) {
    t.substituted = true;
    font = Build(kFallbackFace, request);
    if (!QFontInfo(font).fixedPitch()) {
      QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
      system.setPixelSize(font.pixelSize());
      system.setWeight(font.weight());
      system.setItalic(font.italic());
      font = system;
    }
  } else {
    t.substituted = obtained.compare(asked, Qt::CaseInsensitive) != 0;
  }

  const QFontMetrics m(font);
  const qreal advance = QFontMetricsF(font).horizontalAdvance(QChar('0'));
  t.cell.width = std::max(1, static_cast<int>(std::lround(advance)));
  t.cell.height = std::max(1, m.height());
  t.ascent = m.ascent();
  // Glyphs are narrowed or widened to the whole cell width, so that box
  // drawing joins without spilling into the next cell, and every advance is
  // locked to the cell width.
  if (advance > 0) {
    font.setStretch(
        std::clamp(static_cast<int>(std::lround(100 * t.cell.width / advance)), 50, 200));
    font.setLetterSpacing(QFont::AbsoluteSpacing,
                          t.cell.width - QFontMetricsF(font).horizontalAdvance(QChar('0')));
  }
  t.font = font;
  t.family = QFontInfo(font).family().toStdString();
  return t;
}

}  // namespace corvil::display
