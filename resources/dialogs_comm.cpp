// The directory of servers and the two modem dialogs it opens.
#include "resources/builders.h"
#include "resources/definitions.h"

namespace corvil::res {
namespace {

using namespace build;
namespace d = ctl::directory;

// The port box is editable: a device path, tcp:HOST:PORT or telnet:HOST:PORT
// typed there is given a COMn; its items say what each COMn stands for.
constexpr Control kDirectory[] = {
    Label("&Nom :", 7, 5, 100, 8),
    Edit(d::Name, 7, 14, 100, 12),
    List(d::Entries, 7, 29, 100, 74),
    GroupBox(ctl::None, "Macros", 7, 104, 100, 66),
    Label("Niveau d'afficha&ge :"_ansi, 11, 117, 66, 8),
    DropList(d::MacroLevel, 79, 115, 24, 120),
    Label("E&xécuter la macro :"_ansi, 11, 132, 66, 8),
    DropList(d::MacroToRun, 79, 130, 24, 120),
    Label("après avoir appelé le serveur"_ansi, 13, 146, 88, 18),

    Label("Mo&de :", 113, 7, 28, 8),
    DropList(d::Mode, 143, 5, 121, 70),
    Static(d::NumberLabel, "N&uméro à appeler :"_ansi, 113, 22, 66, 8),
    Edit(d::Number, 181, 20, 83, 12),
    GroupBox(ctl::None, "Paramètres de communication"_ansi, 113, 35, 151, 58),
    Label("&Port :", 119, 49, 26, 8),
    DropDown(d::Port, 147, 47, 111, 80),
    Label("&Vitesse :", 119, 64, 28, 8),
    DropList(d::Speed, 147, 62, 38, 100),
    Label("Pa&rité :"_ansi, 189, 64, 30, 8),
    DropList(d::Parity, 221, 62, 37, 50),
    Label("&Format :", 119, 79, 28, 8),
    DropList(d::Format, 147, 77, 38, 40),
    GroupBox(ctl::None, "&Modem", 113, 95, 151, 41),
    DropList(d::ModemType, 119, 106, 139, 60),
    Button(d::ModemParameters, "Paramètres du m&odem ..."_ansi, 119, 120, 139, 13),
    Button(d::TextSendParameters, "Paramètres d'envoi des fichiers &texte ..."_ansi, 113, 139, 151,
           14),
    Check(d::Call, "&Appeler", 113, 158, 60, 10),
    Check(d::ExtendedTerminal, "Émulation VT102 / ANSI éten&due"_ansi, 7, 174, 160, 10),

    DefButton(cmd::Ok, "OK", 7, 188, 48, 14),
    Button(cmd::Cancel, "Annuler", 59, 188, 48, 14),
    Button(d::Save, "&Enregistrer", 111, 188, 48, 14),
    Button(d::Delete, "&Supprimer", 163, 188, 48, 14),
    Button(cmd::Help, "Aide", 215, 188, 48, 14),
};

namespace m1 = ctl::minitel1b;
constexpr Control kMinitel1b[] = {
    Label("&Raccroche :", 7, 13, 42, 8),
    HBar(m1::HangUpBar, 51, 12, 90, 10),
    Static(m1::HangUpValue, nullptr, 145, 13, 18, 8, style::AlignRight),
    Label("&Décroche :"_ansi, 7, 33, 42, 8),
    HBar(m1::PickUpBar, 51, 32, 90, 10),
    Static(m1::PickUpValue, nullptr, 145, 33, 18, 8, style::AlignRight),
    DefButton(cmd::Ok, "OK", 7, 72, 50, 14),
    Button(cmd::Cancel, "Annuler", 61, 72, 50, 14),
    Button(cmd::Help, "Aide", 115, 72, 50, 14),
};

namespace mc = ctl::modemcmds;
constexpr Control kModemCommands[] = {
    Label("&Liste des modems :", 7, 9, 64, 8),
    DropList(mc::Modems, 71, 7, 146, 100),
    Label("Lister les", 71, 23, 32, 8),
    Check(mc::V23, "modems &V23", 105, 22, 60, 10),
    GroupBox(ctl::None, "Chaînes de commande"_ansi, 7, 36, 267, 92),
    Label("&Init. 1 :", 13, 50, 28, 8),
    Edit(mc::Init1, 43, 48, 70, 12),
    Label("&Init. 2 :", 13, 65, 28, 8),
    Edit(mc::Init1 + 1, 43, 63, 70, 12),
    Label("&Init. 3 :", 13, 80, 28, 8),
    Edit(mc::Init1 + 2, 43, 78, 70, 12),
    Label("&Init. 4 :", 13, 95, 28, 8),
    Edit(mc::Init1 + 3, 43, 93, 70, 12),
    Label("&Init. 5 :", 13, 110, 28, 8),
    Edit(mc::Init1 + 4, 43, 108, 70, 12),
    Label("&Attente après Init. 1 :"_ansi, 119, 50, 70, 8),
    Edit(mc::WaitInit1, 191, 48, 20, 12, style::Number),
    Label("1/10 de seconde", 214, 50, 56, 8),
    Label("&Numérotation :"_ansi, 119, 65, 50, 8),
    Edit(mc::DialPrefix, 171, 63, 97, 12),
    Label("&Caractère de fin  :"_ansi, 119, 80, 62, 8),
    Edit(mc::EndChar, 183, 78, 20, 12, style::Number),
    DefButton(cmd::Ok, "OK", 116, 142, 50, 14),
    Button(cmd::Cancel, "Annuler", 170, 142, 50, 14),
    Button(cmd::Help, "Aide", 224, 142, 50, 14),
};

}  // namespace

const Dialog kDirectoryDialog =
    MakeDialog(dlg::Directory, "Annuaire", 8, 20, 20, 271, 205, kDialog, kDirectory);
const Dialog kMinitel1bDialog = MakeDialog(dlg::Minitel1bDialing, "Numérotation Minitel 1B"_ansi, 8,
                                           40, 40, 171, 94, kDialog, kMinitel1b);
const Dialog kModemCommandsDialog = MakeDialog(dlg::ModemCommands, "Commandes du modem", 8, 30, 30,
                                               281, 166, kDialog, kModemCommands);

}  // namespace corvil::res
