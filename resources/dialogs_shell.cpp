// The About box and the two keypad windows.
#include "resources/builders.h"
#include "resources/definitions.h"

namespace corvil::res {
namespace {

using namespace build;

constexpr Control kAbout[] = {
    IconAt(icon::AboutLeft, 7, 7),
    IconAt(icon::AboutRight, 191, 7),
    IconAt(icon::AboutRight, 7, 94),
    IconAt(icon::AboutLeft, 191, 94),
    Label("Emulateur de terminal", 34, 10, 150, 8, style::AlignCenter),
    Label("Version", 34, 24, 73, 8, style::AlignRight),
    Label("3.1.1", 111, 24, 73, 8),
    Static(ctl::about::FreeText, nullptr, 34, 38, 150, 52, style::AlignCenter | style::NoPrefix),
    DefButton(cmd::Ok, "OK", 84, 99, 50, 14),
};

// Top to bottom, as the keys sit on a Minitel. The frame keeps the focus so
// that no button does.
constexpr Control kVideotexKeypad[] = {
    Frame(ctl::keypad::VideotexFrame, 1, 1, 63, 157, style::TabStop),
    Button(cmd::Guide, "Guide", 4, 4, 57, 14),
    Button(cmd::Repetition, "Répétition"_ansi, 4, 21, 57, 14),
    Button(cmd::Correction, "Correction", 4, 38, 57, 14),
    Button(cmd::Annulation, "Annulation", 4, 55, 57, 14),
    Button(cmd::Sommaire, "Sommaire", 4, 72, 57, 14),
    Button(cmd::Retour, "Retour", 4, 89, 57, 14),
    Button(cmd::Suite, "Suite", 4, 106, 57, 14),
    Button(cmd::Envoi, "Envoi", 4, 123, 57, 14),
    Button(cmd::ConnexionFin, "Connexion/Fin", 4, 140, 57, 14),
};

// The arrow captions are codes of a Symbol-encoded face (0xAD up, 0xAC left,
// 0xAE right, 0xAF down); the program gives these four buttons that face.
constexpr Control kUnixKeypad[] = {
    Frame(ctl::keypad::UnixFrame, 1, 1, 78, 153, style::TabStop),
    Button(cmd::VtPf1, "PF1", 3, 3, 18, 14),
    Button(cmd::VtPf2, "PF2", 22, 3, 18, 14),
    Button(cmd::VtPf3, "PF3", 41, 3, 18, 14),
    Button(cmd::VtPf4, "PF4", 60, 3, 18, 14),
    Button(cmd::VtHome, "Home", 3, 21, 36, 14),
    Button(cmd::VtClearScreen, "Clr Scr", 41, 21, 36, 14),
    Button(cmd::VtInsertLine, "Ins Line", 3, 38, 36, 14),
    Button(cmd::VtDeleteLine, "Del Line", 41, 38, 36, 14),
    Button(cmd::VtInsert, "Insert", 3, 55, 36, 14),
    Button(cmd::VtDelete, "Delete", 41, 55, 36, 14),
    Button(cmd::VtUp, Text::Converted("\xAD"), 30, 74, 20, 12),
    Button(cmd::VtLeft, Text::Converted("\xAC"), 8, 87, 20, 12),
    Button(cmd::VtRight, Text::Converted("\xAE"), 52, 87, 20, 12),
    Button(cmd::VtDown, Text::Converted("\xAF"), 30, 100, 20, 12),
    Button(cmd::VtTab, "Tab", 3, 117, 36, 14),
    Button(cmd::VtBackspace, "Bck Sp", 41, 117, 36, 14),
    Button(cmd::VtBreak, "BREAK", 3, 135, 36, 14),
    Button(cmd::VtReturn, "Return", 41, 135, 36, 14),
};

constexpr uint32_t kToolWindow = kDialog | dialogflag::ToolWindow;

}  // namespace

const Dialog kAboutDialog =
    MakeDialog(dlg::About, "A propos de Corvil", 8, 40, 30, 218, 121, kDialog, kAbout);
const Dialog kVideotexKeypadDialog = MakeDialog(dlg::VideotexKeypad, "Vidéotex"_ansi, 6, 0, 0, 65,
                                                159, kToolWindow, kVideotexKeypad);
const Dialog kUnixKeypadDialog =
    MakeDialog(dlg::UnixKeypad, "Terminal Unix", 4, 0, 0, 80, 155, kToolWindow, kUnixKeypad);

}  // namespace corvil::res
