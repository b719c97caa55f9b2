// Help: the pages of a help file are HTML beside it, one page per help file
// (CORVIL.HLP is CORVIL.html), one anchor per context number ("#context-6").
// They open in the desktop's browser; a run without a display only reports
// the request.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "shell/platform/window_messages.h"

namespace corvil::platform {

namespace help {
constexpr uint16_t Context = 1;  // data: the context number
constexpr uint16_t Quit = 2;
constexpr uint16_t Index = 3;
}  // namespace help

// The page to show (a file: URL); empty for help::Quit.
std::string HelpUrl(std::string_view helpFile, uint16_t command, uint32_t data);

// Shows the page; true when it could be shown (or reported).
bool WinHelp(Hwnd owner, std::string_view helpFile, uint16_t command, uint32_t data);

// Told of every request (the automation's log); an empty function removes it.
using HelpHook = std::function<void(const std::string& helpFile, uint16_t command, uint32_t data,
                                    const std::string& url)>;
void SetHelpHook(HelpHook hook);

}  // namespace corvil::platform
