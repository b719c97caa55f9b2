// The window of cvilxyzm (dialog 100) lives in a module of its own, loaded
// the first time it is needed: without it the worker starts with the C++ and
// core libraries only, some ten milliseconds sooner at every transfer, and a
// ZModem or YModem transfer never needs it. (The end-of-transfer sound rings
// the display's bell without it.)
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/platform/window_messages.h"
#include "workers/xyzmodem/program/worker_script.h"

namespace corvil::xyzmodem {

// The module's file in the program directory.
inline constexpr const char* kDialogModuleFile = "cvilxyzm-dialogs.so";

// What the module hands over; its entry "corvil_xyzmodem_dialogs" returns it.
struct DialogModule {
  int version;
  bool (*askDownloadName)(platform::Hwnd owner, std::string& name, std::vector<DialogSteps>& steps,
                          const std::function<bool()>& cancelled, std::string& failure);
};
inline constexpr int kDialogModuleVersion = 2;

// The module, loaded on the first call; nullptr when it cannot be (the
// reason goes to `failure`).
const DialogModule* LoadDialogModule(std::string& failure);

}  // namespace corvil::xyzmodem
