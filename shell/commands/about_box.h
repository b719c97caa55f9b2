// The About box (dialog 1), modal over the main window.
#pragma once

#include <string>
#include <string_view>

#include "shell/platform/window_messages.h"

namespace corvil::platform {
class ResourceLibrary;
}

namespace corvil::shell::commands {

// The free text of the box, Windows-1252, as shown.
std::string AboutText();
// The text as the program keeps it: every bit of every byte inverted.
std::string_view StoredAboutText();

// Runs the box until OK or the system close; F1 opens `helpFile`'s index.
void ShowAboutBox(const platform::ResourceLibrary& library, platform::Hwnd owner,
                  const std::string& helpFile);

}  // namespace corvil::shell::commands
