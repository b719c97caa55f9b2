#include "shell/platform/qt_text.h"

#include <QList>

#include "common/charset.h"

namespace corvil::platform {

QString FromAnsi(std::string_view bytes) {
  const std::string utf8 = charset::Cp1252ToUtf8(bytes);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToAnsi(const QString& text) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  for (char32_t cp : text.toUcs4()) out.push_back(static_cast<char>(charset::ToCp1252(cp)));
  return out;
}

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToUtf8(const QString& text) { return text.toStdString(); }

QString StripMnemonic(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      if (i + 1 < text.size() && text[i + 1] == u'&') out += u'&';
      ++i;
      if (i < text.size() && text[i] != u'&') out += text[i];
      continue;
    }
    out += text[i];
  }
  return out;
}

QString EscapeMnemonic(const QString& text) {
  QString out = text;
  out.replace(QStringLiteral("&"), QStringLiteral("&&"));
  return out;
}

}  // namespace corvil::platform
