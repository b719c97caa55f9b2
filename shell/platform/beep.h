// The system beep, which the automation's log also hears.
#pragma once

#include <functional>

namespace corvil::platform {

void MessageBeep();
// Told of every beep; an empty function removes it.
void SetBeepHook(std::function<void()> hook);

}  // namespace corvil::platform
