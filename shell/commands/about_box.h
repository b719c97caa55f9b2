// The About box: dialog 1 with the program's free text.
#pragma once

namespace corvil::shell::commands {

void ShowAboutBox();

}  // namespace corvil::shell::commands
