// The main window's menu "CORVIL". Both "&Rappel des touches" pop-ups are
// present; the program keeps the one that fits the display mode.
#include <iterator>

#include "resources/builders.h"
#include "resources/definitions.h"

namespace corvil::res {
namespace {

using build::Item;
using build::Popup;
using build::Separator;
constexpr uint16_t kGrayed = menuflag::Grayed;
constexpr uint16_t kChecked = menuflag::Checked;

constexpr MenuItem kFile[] = {
    Item(cmd::WorkDir, "&Répertoire de travail..."_ansi),
    Item(cmd::IteWorkDir, "Répertoire &ITE..."_ansi),
    Separator(),
    Item(cmd::ReceiveFile, "Réception &de fichier...\tAlt+D"_ansi),
    Item(cmd::SendFile, "&Envoi de fichier...\tAlt+U"),
    Item(cmd::SendText, "Envoi de &texte...\tAlt+T"),
    Separator(),
    Item(cmd::Capture, "&Capture...\tAlt+L"),
    Item(cmd::RecordPages, "Enre&gistrer...\tAlt+G"),
    Separator(),
    Item(cmd::ReplayCapture, "&Lire une capture...\tAlt+Y"),
    Separator(),
    Item(cmd::Print, "Im&primer\tAlt+P"),
    Separator(),
    Item(cmd::Quit, "&Quitter\tAlt+X"),
};

constexpr MenuItem kEdit[] = {
    Item(cmd::CopyAll, "Tout &copier\tCtrl+Ins"),
    Item(cmd::Paste, "C&oller\tMaj+Ins", kGrayed),
};

constexpr MenuItem kProtocols[] = {
    Item(cmd::ProtoDax, "&DAX"),
    Item(cmd::ProtoXModem, "&XModem"),
    Item(cmd::ProtoXModemCrc, "&XModem CRC"),
    Item(cmd::ProtoXModem1K, "&XModem 1K"),
    Item(cmd::ProtoYModem, "&Ymodem Batch"),
    Item(cmd::ProtoYModemG, "&Ymodem-G"),
    Item(cmd::ProtoZModem, "&Zmodem"),
    Item(cmd::ProtoKermit, "&Kermit ..."),
    Item(cmd::ProtoLine, "&Autre"),
};

constexpr MenuItem kOptions[] = {
    Item(cmd::Directory, "&Annuaire...\tAlt+N"),
    Item(cmd::DefineMacros, "Définir les &macros...\tAlt+M"_ansi),
    Popup("Pr&otocole de transfert", kProtocols),
    Item(cmd::Fonts, "&Polices..."),
    Separator(),
    Item(cmd::HangUp, "&Déconnecter\tAlt+H"_ansi),
    Item(cmd::ClearScreen, "&Effacement écran\tAlt+C"_ansi),
    Item(cmd::SoundEffects, "Effets &sonores"),
    Item(cmd::FunctionKeys, "&Touches de fonctions\tAlt+K"),
    Item(cmd::Colours, "&Couleurs", kChecked),
};

constexpr MenuItem kVideotexKeys[] = {
    Item(cmd::Envoi, "ENVOI\tEntrée"_ansi),
    Item(cmd::Retour, "RETOUR\tFlèche Haut"_ansi),
    Item(cmd::Suite, "SUITE\tFlèche Bas"_ansi),
    Item(cmd::Sommaire, "SOMMAIRE\tHome"),
    Item(cmd::Annulation, "ANNULATION\tSuppr"),
    Item(cmd::Correction, "CORRECTION\tRetour Arr"),
    Item(cmd::Repetition, "REPETITION\tPage Suiv"),
    Item(cmd::Guide, "GUIDE\tPage Préc"_ansi),
    Item(cmd::ConnexionFin, "CONNEXION/FIN\tCtrl+Fin"),
};

constexpr MenuItem kUnixKeys[] = {
    Item(cmd::VtPf1, "PF1\tCtrl+F1"),
    Item(cmd::VtPf2, "PF2\tCtrl+F2"),
    Item(cmd::VtPf3, "PF3\tCtrl+F3"),
    Item(cmd::VtPf4, "PF4\tCtrl+F4"),
    Separator(),
    Item(cmd::VtHome, "Home\tOrigine"),
    Item(cmd::VtClearScreen, "Clear Screen\tCtrl+Suppr"),
    Item(cmd::VtInsertLine, "Insert Line\tPage Suiv"),
    Item(cmd::VtDeleteLine, "Delete Line\tPage Préc"_ansi),
    Item(cmd::VtInsert, "Insert\tInser"),
    Item(cmd::VtDelete, "Delete\tSuppr"),
    Separator(),
    Item(cmd::VtUp, "Up\tFlèche Haut"_ansi),
    Item(cmd::VtDown, "Down\tFlèche Bas"_ansi),
    Item(cmd::VtLeft, "Left\tFlèche Gauche"_ansi),
    Item(cmd::VtRight, "Right\tFlèche Droite"_ansi),
    Separator(),
    Item(cmd::VtBreak, "Break\tPause"),
};

constexpr MenuItem kHelp[] = {
    Popup("&Rappel des touches", kVideotexKeys),
    Popup("&Rappel des touches", kUnixKeys),
    Item(cmd::HelpIndex, "&Index de l'aide"),
    Item(cmd::HelpSabrel, "Aide sur &Sabrel"),
    Item(cmd::About, "&A propos..."),
};

constexpr MenuItem kBar[] = {
    Popup("&Fichier", kFile),
    Popup("&Edition", kEdit),
    Popup("&Options", kOptions),
    Popup("&?", kHelp),
    // 0x08 places the item at the right end of the bar.
    Item(cmd::RecordNow,
         "\x08"
         "En&registrer",
         kGrayed),
};

}  // namespace

const Menu kMainMenu = {menu::Main, kBar, static_cast<uint16_t>(std::size(kBar))};

}  // namespace corvil::res
