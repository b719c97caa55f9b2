// The macro definitions dialog (modal dialog 9 "Définitions des macros"):
// the titles and texts of the ten macros of a level, saved to the macro
// file when they changed, and the list of special keys whose code is shown
// and copied to the clipboard for pasting into a text.
#pragma once

namespace corvil::automation {

struct WindowContext;

// Opens on `level` (1 when 0). Levels left after a change are saved; OK saves
// the shown one, "Annuler" does not.
void RunMacroDefinitions(const WindowContext& context, int level);

}  // namespace corvil::automation
