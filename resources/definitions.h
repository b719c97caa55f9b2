// The pieces of the French set, defined one file per kind and gathered by
// table.cpp. Internal to the library and to the sets built from it.
#pragma once

#include "resources/resource_table.h"

namespace corvil::res {

extern const StringTable kStringTable;
extern const Menu kMainMenu;
extern const AcceleratorTable kVideotexKeys;
extern const AcceleratorTable kTeleinfoKeys;

// Dialog templates, by the file that defines them.
extern const Dialog kAboutDialog;  // dialogs_shell.cpp
extern const Dialog kVideotexKeypadDialog;
extern const Dialog kUnixKeypadDialog;
extern const Dialog kFontsDialog;  // dialogs_display.cpp
extern const Dialog kFontSizeDialog;
extern const Dialog kDirectoryDialog;  // dialogs_comm.cpp
extern const Dialog kMinitel1bDialog;
extern const Dialog kModemCommandsDialog;
extern const Dialog kParameterDialog;  // dialogs_macros.cpp
extern const Dialog kPasswordDialog;
extern const Dialog kMacroProgressDialog;
extern const Dialog kMacroBarDialog;
extern const Dialog kMacroDefinitionsDialog;
extern const Dialog kRecordPagesDialog;  // dialogs_automation.cpp
extern const Dialog kStopCaptureDialog;
extern const Dialog kReplayDialog;
extern const Dialog kTextSendingDialog;
extern const Dialog kTextSendParametersDialog;
extern const Dialog kReceiveProgressDialog;  // dialogs_transfer.cpp
extern const Dialog kSendProgressDialog;
extern const Dialog kWorkDirDialog;
extern const Dialog kFileToSendDialog;
extern const Dialog kKermitDialog;
extern const Dialog kPhotoDialog;
extern const Dialog kIteDialog;  // dialogs_ite.cpp
extern const Dialog kIteLargeDialog;
extern const Dialog kIteDescriptionDialog;
extern const Dialog kIteContentsDialog;
extern const Dialog kTelelistDialog;

// Pictures, generated at build time (pictures.cpp in the build directory).
extern const Bitmap kSplashSmall;
extern const Bitmap kSplashMedium;
extern const Bitmap kSplashLarge;
extern const Icon kIconAboutLeft;
extern const Icon kIconProgram;
extern const Icon kIconAboutRight;
extern const Icon kIconDirectory;
extern const Icon kIconFile;
extern const Icon kIconArchive;
extern const Icon kIconText;

// The whole French set.
const Table& FrenchTable();

}  // namespace corvil::res
