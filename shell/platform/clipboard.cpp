#include "shell/platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "common/charset.h"
#include "shell/platform/qt_text.h"

namespace corvil::platform {
namespace {

QClipboard* Board() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                      : nullptr;
}

}  // namespace

bool SetClipboardText(std::string_view text, TextFormat format) {
  QClipboard* board = Board();
  if (board == nullptr) return false;
  QString t;
  for (char c : text) {
    if (c == '\0') break;  // the text of old ends at its NUL
    const uint8_t b = static_cast<uint8_t>(c);
    const char32_t cp =
        format == TextFormat::Oem && b >= 0x20 ? charset::FromCp437(b) : charset::FromCp1252(b);
    t += QString::fromUcs4(&cp, 1);
  }
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  board->setText(t);
  return true;
}

std::optional<std::string> GetClipboardText(TextFormat format) {
  QClipboard* board = Board();
  if (board == nullptr) return std::nullopt;
  const QMimeData* data = board->mimeData();
  if (data == nullptr || !data->hasText()) return std::nullopt;
  QString t = board->text();
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(u'\n', QStringLiteral("\r\n"));
  std::string out;
  for (char32_t cp : t.toUcs4())
    out.push_back(static_cast<char>(
        format == TextFormat::Oem && cp >= 0x20 ? charset::ToCp437(cp) : charset::ToCp1252(cp)));
  return out;
}

bool ClipboardHasText() {
  QClipboard* board = Board();
  const QMimeData* data = board ? board->mimeData() : nullptr;
  return data != nullptr && data->hasText();
}

}  // namespace corvil::platform
