// Dialog 28 "Paramètres du protocole Kermit": the twenty lists of the
// current entry's Kermit keys. OK stores every list (a default removes its
// key), "Annuler" stores nothing, "&Aide" (or F1) opens the help topic.
#pragma once

#include <string>

#include "shell/platform/window_messages.h"

namespace corvil::platform {
class ResourceLibrary;
}

namespace corvil::transfer {

struct KermitDialogSetup {
  const platform::ResourceLibrary* library = nullptr;
  platform::Hwnd owner = 0;
  std::string section;   // the current entry's settings section (Windows-1252)
  std::string helpFile;  // the full path of CORVIL.HLP
};

// True after OK; false after "Annuler", the system close, or a dialog that
// could not open (then nothing is stored either).
bool RunKermitDialog(const KermitDialogSetup& setup);

}  // namespace corvil::transfer
