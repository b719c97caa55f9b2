// The macro dialogs: parameter and password prompts, progress, the macro bar
// and the definitions.
#include "resources/builders.h"
#include "resources/definitions.h"

namespace corvil::res {
namespace {

using namespace build;

constexpr Control kParameter[] = {
    Static(ctl::prompt::Label, "Paramètre :"_ansi, 7, 7, 135, 8, style::NoPrefix),
    Edit(ctl::prompt::Answer, 7, 18, 135, 12),
    DefButton(cmd::Ok, "OK", 22, 37, 50, 14),
    Button(cmd::Cancel, "Annuler", 76, 37, 50, 14),
};

constexpr Control kPassword[] = {
    Label("Mot de passe :", 7, 7, 134, 8),
    Edit(ctl::prompt::Answer, 7, 18, 134, 12, style::Password),
    DefButton(cmd::Ok, "OK", 22, 35, 50, 14),
    Button(cmd::Cancel, "Annuler", 76, 35, 50, 14),
};

constexpr Control kMacroProgress[] = {
    Static(ctl::macroprogress::Status, nullptr, 7, 7, 148, 16,
           style::AlignCenter | style::NoPrefix),
    DefButton(cmd::Cancel, "Annuler", 56, 27, 50, 14),
};

// Titles are set at run time; the hidden static holds the focus.
constexpr Control kMacroBar[] = {
    Button(cmd::Macro1, nullptr, 2, 2, 56, 14),
    Button(cmd::Macro1 + 1, nullptr, 60, 2, 56, 14),
    Button(cmd::Macro1 + 2, nullptr, 118, 2, 56, 14),
    Button(cmd::Macro1 + 3, nullptr, 176, 2, 56, 14),
    Button(cmd::Macro1 + 4, nullptr, 234, 2, 56, 14),
    Button(cmd::Macro1 + 5, nullptr, 2, 18, 56, 14),
    Button(cmd::Macro1 + 6, nullptr, 60, 18, 56, 14),
    Button(cmd::Macro1 + 7, nullptr, 118, 18, 56, 14),
    Button(cmd::Macro1 + 8, nullptr, 176, 18, 56, 14),
    Button(cmd::Macro1 + 9, nullptr, 234, 18, 56, 14),
    VBar(ctl::macrobar::Level, 293, 2, 10, 30),
    Static(ctl::macrobar::FocusHolder, nullptr, 0, 0, 1, 1, style::Hidden),
};

namespace md = ctl::macrodefs;
constexpr int kRowY = 21;  // first macro row
constexpr int kPitch = 14;

constexpr Control MacroLabel(int n, Text text) {
  return Label(text, 7, kRowY + 2 + n * kPitch, 34, 8);
}
constexpr Control MacroTitle(int n) { return Edit(md::Title1 + n, 43, kRowY + n * kPitch, 62, 12); }
constexpr Control MacroText(int n) { return Edit(md::Text1 + n, 109, kRowY + n * kPitch, 111, 12); }

constexpr Control kMacroDefinitions[] = {
    Label("&Niveau d'affichage :", 7, 7, 66, 8),
    DropList(md::Level, 75, 5, 30, 120),
    MacroLabel(0, "Maj+F&1 :"),
    MacroTitle(0),
    MacroText(0),
    MacroLabel(1, "Maj+F&2 :"),
    MacroTitle(1),
    MacroText(1),
    MacroLabel(2, "Maj+F&3 :"),
    MacroTitle(2),
    MacroText(2),
    MacroLabel(3, "Maj+F&4 :"),
    MacroTitle(3),
    MacroText(3),
    MacroLabel(4, "Maj+F&5 :"),
    MacroTitle(4),
    MacroText(4),
    MacroLabel(5, "Maj+F&6 :"),
    MacroTitle(5),
    MacroText(5),
    MacroLabel(6, "Maj+F&7 :"),
    MacroTitle(6),
    MacroText(6),
    MacroLabel(7, "Maj+F&8 :"),
    MacroTitle(7),
    MacroText(7),
    MacroLabel(8, "Maj+F&9 :"),
    MacroTitle(8),
    MacroText(8),
    MacroLabel(9, "Maj+F1&0:"),
    MacroTitle(9),
    MacroText(9),
    DefButton(cmd::Ok, "OK", 226, 5, 50, 14),
    Button(cmd::Cancel, "Annuler", 226, 22, 50, 14),
    GroupBox(ctl::None, "&Aide mémoire des touches spéciales"_ansi, 7, 162, 269, 27),
    DropList(md::SpecialKeys, 13, 173, 120, 100),
    Static(md::SpecialCode, nullptr, 139, 175, 60, 8, style::NoPrefix),
    Label("Attente de 1 à 9 secondes : ^w suivi d'un chiffre de 1 à 9.\r"
          "Attente d'une chaîne : ^w\"chaîne\"."_ansi,
          7, 192, 269, 17, style::NoPrefix),
    Button(cmd::Help, "Aide", 226, 39, 50, 14),
};

constexpr uint32_t kToolWindow = kDialog | dialogflag::ToolWindow;

}  // namespace

const Dialog kParameterDialog =
    MakeDialog(dlg::Parameter, "Corvil", 8, 40, 40, 149, 57, kDialog, kParameter);
const Dialog kPasswordDialog =
    MakeDialog(dlg::Password, "Corvil", 8, 40, 40, 148, 54, kDialog, kPassword);
const Dialog kMacroProgressDialog = MakeDialog(dlg::MacroProgress, "Exécution de macro"_ansi, 8, 40,
                                               40, 162, 47, kDialog, kMacroProgress);
const Dialog kMacroBarDialog =
    MakeDialog(dlg::MacroBar, "Macros Corvil", 6, 0, 0, 306, 34, kToolWindow, kMacroBar);
const Dialog kMacroDefinitionsDialog =
    MakeDialog(dlg::MacroDefinitions, "Définitions des macros"_ansi, 8, 20, 20, 283, 211, kDialog,
               kMacroDefinitions);

}  // namespace corvil::res
