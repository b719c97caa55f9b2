// Gathers the French set into the table the library hands out.
#include <iterator>

#include "resources/definitions.h"

namespace corvil::res {
namespace {

const Menu* const kMenus[] = {&kMainMenu};

const AcceleratorTable* const kAcceleratorTables[] = {&kVideotexKeys, &kTeleinfoKeys};

const Dialog* const kDialogs[] = {
    &kAboutDialog,
    &kDirectoryDialog,
    &kParameterDialog,
    &kRecordPagesDialog,
    &kFontsDialog,
    &kFontSizeDialog,
    &kVideotexKeypadDialog,
    &kMacroBarDialog,
    &kMacroDefinitionsDialog,
    &kMinitel1bDialog,
    &kModemCommandsDialog,
    &kPasswordDialog,
    &kStopCaptureDialog,
    &kMacroProgressDialog,
    &kReplayDialog,
    &kTextSendingDialog,
    &kReceiveProgressDialog,
    &kSendProgressDialog,
    &kWorkDirDialog,
    &kUnixKeypadDialog,
    &kTextSendParametersDialog,
    &kIteDialog,
    &kIteDescriptionDialog,
    &kIteContentsDialog,
    &kTelelistDialog,
    &kPhotoDialog,
    &kFileToSendDialog,
    &kKermitDialog,
    &kIteLargeDialog,
};

const Bitmap* const kBitmaps[] = {&kSplashSmall, &kSplashMedium, &kSplashLarge};

const Icon* const kIcons[] = {
    &kIconAboutLeft, &kIconProgram, &kIconAboutRight, &kIconDirectory,
    &kIconFile,      &kIconArchive, &kIconText,
};

template <typename T, size_t N>
constexpr uint16_t Count(T (&)[N]) {
  return static_cast<uint16_t>(N);
}

const Table kTable = {
    kMagic,
    kVersion,
    sizeof(Table),
    sizeof(String),
    sizeof(MenuItem),
    sizeof(Accelerator),
    sizeof(Control),
    sizeof(Dialog),
    sizeof(Bitmap),
    sizeof(Icon),
    "fr",
    &kStringTable,
    kMenus,
    Count(kMenus),
    kAcceleratorTables,
    Count(kAcceleratorTables),
    kDialogs,
    Count(kDialogs),
    kBitmaps,
    Count(kBitmaps),
    kIcons,
    Count(kIcons),
};

}  // namespace

const Table& FrenchTable() { return kTable; }

}  // namespace corvil::res
