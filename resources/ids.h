// Identifiers shared by the resource library and every program: strings,
// commands, dialogs and controls are referred to by these numbers only.
// This header is plain constants, with no dependency, so that every layer
// (the terminal core included) can name them.
#pragma once

namespace corvil {

// Display modes: the string numbers of their names.
namespace mode {
constexpr int Videotex40 = 140;
constexpr int Videotex80 = 141;
constexpr int Unix = 142;
constexpr int Bbs = 143;
}  // namespace mode

// Modem types: the string numbers of their names.
namespace modem {
constexpr int Direct = 501;
constexpr int Minitel1 = 502;
constexpr int Minitel2 = 503;
constexpr int Hayes = 504;
}  // namespace modem

// Menu, key and button commands.
namespace cmd {
constexpr int Ok = 1;
constexpr int Cancel = 2;

constexpr int Quit = 104;
constexpr int Print = 106;
constexpr int Capture = 107;
constexpr int SendFile = 108;
constexpr int RecordPages = 109;
constexpr int WorkDir = 110;
constexpr int SendText = 111;
constexpr int RecordNow = 112;
constexpr int ReplayCapture = 113;
constexpr int ReceiveFile = 114;
constexpr int IteWorkDir = 115;

constexpr int Paste = 201;
constexpr int CopyAll = 202;

constexpr int Directory = 301;
constexpr int Fonts = 302;
constexpr int ClearScreen = 303;
constexpr int FunctionKeys = 305;
constexpr int HangUp = 306;
constexpr int SoundEffects = 307;
constexpr int Colours = 308;

// Protocol choices; the protocol id is the command of its menu item.
constexpr int ProtoLine = 318;
constexpr int ProtoKermit = 319;
constexpr int ProtoXModem = 320;
constexpr int ProtoXModemCrc = 321;
constexpr int ProtoXModem1K = 322;
constexpr int ProtoYModem = 323;
constexpr int ProtoYModemG = 324;
constexpr int ProtoZModem = 325;
constexpr int ProtoDax = 330;

constexpr int ReplayPrevious = 350;
constexpr int ReplayNext = 351;

constexpr int DefineMacros = 400;
constexpr int Macro1 = 401;  // Shift+F1 ... Shift+F10 are 401 ... 410
constexpr int Macro10 = 410;

constexpr int HelpIndex = 600;
constexpr int HelpSabrel = 601;
constexpr int About = 602;

// Videotex function keys.
constexpr int Envoi = 701;
constexpr int Retour = 702;
constexpr int Repetition = 703;
constexpr int Guide = 704;
constexpr int Annulation = 705;
constexpr int Sommaire = 706;
constexpr int Correction = 707;
constexpr int Suite = 708;
constexpr int ConnexionFin = 709;

// VT keys.
constexpr int VtUp = 711;
constexpr int VtDown = 712;
constexpr int VtLeft = 713;
constexpr int VtRight = 714;
constexpr int VtHome = 715;
constexpr int VtInsertLine = 716;
constexpr int VtDeleteLine = 717;
constexpr int VtDelete = 718;
constexpr int VtClearScreen = 719;
constexpr int VtInsert = 720;
constexpr int VtPf1 = 721;
constexpr int VtPf2 = 722;
constexpr int VtPf3 = 723;
constexpr int VtPf4 = 724;
constexpr int VtBreak = 725;
constexpr int VtTab = 726;
constexpr int VtReturn = 727;
constexpr int VtBackspace = 728;

constexpr int Help = 1038;  // the "Aide" button of every dialog
}  // namespace cmd

}  // namespace corvil
