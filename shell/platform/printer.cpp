#include "shell/platform/printer.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "common/charset.h"
#include "shell/platform/qt_text.h"

namespace corvil::platform {
namespace {

bool NamesPdf(const PrinterTarget& t) {
  return QString::fromStdString(t.port).endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ||
         QString::fromStdString(t.driver).compare(QStringLiteral("PDF"), Qt::CaseInsensitive) == 0;
}

QString LineText(const std::string& line, TextFormat format) {
  QString t;
  for (char c : line) {
    const uint8_t b = static_cast<uint8_t>(c);
    const char32_t cp =
        format == TextFormat::Oem && b >= 0x20 ? charset::FromCp437(b) : charset::FromCp1252(b);
    t += QString::fromUcs4(&cp, 1);
  }
  return t;
}

}  // namespace

bool PrintTextPage(const PrinterTarget& target, std::string_view documentName,
                   const std::vector<std::string>& lines, TextFormat format) {
  QPrinter printer;
  if (NamesPdf(target)) {
    if (target.port.empty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(target.port));
  } else {
    const QPrinterInfo info = QPrinterInfo::printerInfo(FromAnsi(target.name));
    if (info.isNull()) return false;
    printer.setPrinterName(info.printerName());
  }
  printer.setDocName(FromAnsi(documentName));
  QPainter p;
  if (!p.begin(&printer)) return false;
  const QFontMetrics fm(p.font());
  const int step = fm.height() + fm.leading();
  for (size_t i = 0; i < lines.size(); ++i)
    p.drawText(0, static_cast<int>(i) * step + fm.ascent(), LineText(lines[i], format));
  return p.end();
}

}  // namespace corvil::platform
