// Dialog 100 "Réception XModem": the name under which an XModem download is
// stored. The worker carries the template itself. When the automation
// script has a step for the dialog, the step answers it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/platform/window_messages.h"
#include "workers/xyzmodem/program/worker_script.h"

namespace corvil::xyzmodem {

constexpr int kNameDialog = 100;
constexpr int kNameEdit = 101;
constexpr int kNameMax = 260;

// The dialog run modal over `owner`; false when the user cancelled, when
// `cancelled` turns true while it is open, or when no window can be shown
// (the reason then goes to `failure`). `steps` are the script's steps still
// unused; the first one for the dialog is taken.
bool AskDownloadName(platform::Hwnd owner, std::string& name, std::vector<DialogSteps>& steps,
                     const std::function<bool()>& cancelled, std::string& failure);

}  // namespace corvil::xyzmodem
