#include "display/terminal_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/charset.h"
#include "resources/ids.h"
#include "shell/settings/key_table.h"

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

struct ModeKeys {
  int height, weight, italic, face;
};
ModeKeys KeysOf(int mode) {
  if (mode == mode::Bbs)
    return {str::KeyPcFontHeight, str::KeyPcFontWeight, str::KeyPcFontItalic, str::KeyPcFaceName};
  return {str::KeyAnsiFontHeight, str::KeyAnsiFontWeight, str::KeyAnsiFontItalic,
          str::KeyAnsiFaceName};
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

FontRequest ReadFontSettings(int mode) {
  const ModeKeys k = KeysOf(mode);
  const std::string section = settings::DefaultSection();
  FontRequest r;
  r.height = settings::ReadSetting(k.height, section);
  r.weight = settings::ReadSetting(k.weight, section);
  r.italic = settings::ReadSetting(k.italic, section) != 0;
  r.face = settings::ReadTextSetting(k.face, section);
  return r;
}

bool WriteFontSettings(int mode, const FontRequest& request) {
  const ModeKeys k = KeysOf(mode);
  const std::string section = settings::DefaultSection();
  const auto clamp16 = [](int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); };
  bool ok = settings::WriteIntKey(section, k.height, clamp16(std::abs(request.height)));
  ok = settings::WriteIntKey(section, k.weight, clamp16(request.weight)) && ok;
  ok = settings::WriteIntKey(section, k.italic, request.italic ? 1 : 0) && ok;
  ok = settings::WriteStringKey(section, k.face, request.face.substr(0, 31)) && ok;
  return ok;
}

}  // namespace corvil::display
