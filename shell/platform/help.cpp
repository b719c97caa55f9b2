#include "shell/platform/help.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>
#include <cstdio>

#include "shell/platform/platform_state.h"

namespace corvil::platform {
namespace {

bool Headless() {
  const QString p = QGuiApplication::platformName();
  return p.isEmpty() || p == QStringLiteral("offscreen") || p == QStringLiteral("minimal");
}

}  // namespace

std::string HelpUrl(std::string_view helpFile, uint16_t command, uint32_t data) {
  if (command == help::Quit) return {};
  const QFileInfo hlp(QString::fromUtf8(helpFile.data(), static_cast<qsizetype>(helpFile.size())));
  QUrl url = QUrl::fromLocalFile(hlp.absolutePath() + u'/' + hlp.completeBaseName() +
                                 QStringLiteral(".html"));
  if (command == help::Context) url.setFragment(QStringLiteral("context-%1").arg(data));
  return url.toString().toStdString();
}

bool WinHelp(Hwnd, std::string_view helpFile, uint16_t command, uint32_t data) {
  const std::string url = HelpUrl(helpFile, command, data);
  if (State().help_hook) State().help_hook(std::string(helpFile), command, data, url);
  if (command == help::Quit) return true;
  if (Headless()) {
    if (!State().help_hook) std::fprintf(stderr, "help: %s\n", url.c_str());
    return true;
  }
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

void SetHelpHook(HelpHook hook) { State().help_hook = std::move(hook); }

}  // namespace corvil::platform
