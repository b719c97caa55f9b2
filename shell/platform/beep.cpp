#include "shell/platform/beep.h"

#include <QApplication>

#include "shell/platform/platform_state.h"

namespace corvil::platform {

void MessageBeep() {
  if (State().beep_hook) State().beep_hook();
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

void SetBeepHook(std::function<void()> hook) { State().beep_hook = std::move(hook); }

}  // namespace corvil::platform
