#include "shell/platform/beep.h"

#include <QApplication>

namespace corvil::platform {
namespace {
std::function<void()> gHook;
}

void MessageBeep() {
  if (gHook) gHook();
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

void SetBeepHook(std::function<void()> hook) { gHook = std::move(hook); }

}  // namespace corvil::platform
