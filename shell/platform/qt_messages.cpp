#include "shell/platform/qt_messages.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace corvil::platform {

namespace {

QtMessageHandler g_default = nullptr;

void Filter(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
  if (g_default) g_default(type, context, text);
}

}  // namespace

void QuietQtMessages() {
  const char* debug = std::getenv(kQtMessagesVariable);
  if (debug && *debug && std::strcmp(debug, "0") != 0) return;
  g_default = qInstallMessageHandler(Filter);
}

}  // namespace corvil::platform
