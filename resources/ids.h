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

// Strings of the string table that the programs look up by number. Settings
// key names are strings too: the key is named by its text at each use.
namespace str {
constexpr int TerminalVideotex = 101;  // the caption of modes 140 and 141
constexpr int KeyFontSize = 106;
constexpr int KeyModemType = 116;
constexpr int KeyHayesInit1 = 117;  // HayesInit1 ... HayesInit5 are 117 ... 121
constexpr int KeyHayesInit2 = 118;
constexpr int KeyHayesInit3 = 119;
constexpr int KeyHayesInit4 = 120;
constexpr int KeyHayesInit5 = 121;
constexpr int KeyConnectName = 122;
constexpr int KeyPhoneNumber = 123;
constexpr int KeyHayesNumero = 124;
constexpr int KeyHayesEndChar = 125;
constexpr int SectionDefault = 134;
constexpr int KeyHayesWaitInit1 = 135;

constexpr int NoReply = 192;      // "<Rien>"
constexpr int KeyNameSuite = 203;  // "SUITE", a Videotex key of the special-key list
constexpr int KeyNameCr = 214;     // "CR", a control character of the same list

constexpr int KeyMacroLevel = 600;
constexpr int KeyPort = 601;
constexpr int KeyExecMacro = 602;
constexpr int KeyModeScreen = 603;
constexpr int KeyCallServer = 604;
constexpr int KeySendText = 605;
constexpr int KeyProtocol = 606;
constexpr int KeyFormat = 607;
constexpr int KeyV23 = 608;
constexpr int KeySpeed = 609;
constexpr int KeyParity = 610;
constexpr int KeyIdem = 611;
constexpr int KeyDecroche = 612;
constexpr int KeyRaccroche = 613;
constexpr int KeyTraceDde = 614;
constexpr int KeyGrayScreen = 615;
constexpr int KeySoundEffects = 616;
constexpr int KeyFunctionKey = 617;
constexpr int KeyWorkDir = 618;
constexpr int KeyIteWorkDir = 619;
constexpr int KeyLineReply = 621;
constexpr int KeySplitLine = 622;
constexpr int KeyWaitLine = 624;
constexpr int KeyLineColumn = 625;
constexpr int KeyLineString = 626;
constexpr int KeyLineStringCol = 627;
constexpr int KeyPageColumn = 629;
constexpr int KeyPageRow = 630;
constexpr int KeyPageString = 631;
constexpr int KeyPageStringCol = 632;
constexpr int KeyPageStringRow = 633;
constexpr int KeyPageReply = 634;
constexpr int KeyNoCursorMove = 636;
constexpr int KeyEndColumn = 637;
constexpr int KeyEndRow = 638;
constexpr int KeyEndString = 639;
constexpr int KeyEndStringCol = 640;
constexpr int KeyEndStringRow = 641;
constexpr int KeyEndReply = 642;
constexpr int KeyIteSort = 643;
constexpr int KeyPcFontHeight = 650;
constexpr int KeyPcFontWeight = 651;
constexpr int KeyPcFontItalic = 652;
constexpr int KeyPcFaceName = 653;
constexpr int KeyAnsiFontHeight = 654;
constexpr int KeyAnsiFontWeight = 655;
constexpr int KeyAnsiFontItalic = 656;
constexpr int KeyAnsiFaceName = 657;

// Window positions: keypad and macro bar, per display mode.
constexpr int KeyVXPosKeyboard = 700;
constexpr int KeyVYPosKeyboard = 701;
constexpr int KeyVXPosMacro = 702;
constexpr int KeyVYPosMacro = 703;
constexpr int KeyUXPosKeyboard = 704;
constexpr int KeyUYPosKeyboard = 705;
constexpr int KeyUXPosMacro = 706;
constexpr int KeyUYPosMacro = 707;
constexpr int KeyV8XPosKeyboard = 708;
constexpr int KeyV8YPosKeyboard = 709;
constexpr int KeyV8XPosMacro = 710;
constexpr int KeyV8YPosMacro = 711;
constexpr int KeyBXPosMacro = 712;
constexpr int KeyBYPosMacro = 713;

// Kermit parameters: the send set, then the receive set in the same order.
constexpr int KeyKermitSendMaxsize = 800;
constexpr int KeyKermitSendTimeout = 801;
constexpr int KeyKermitSendMark = 802;
constexpr int KeyKermitSendEol = 803;
constexpr int KeyKermitSendQuote = 804;
constexpr int KeyKermitSend8bits = 805;
constexpr int KeyKermitSendRepeat = 806;
constexpr int KeyKermitSendPadcount = 807;
constexpr int KeyKermitSendPadchar = 808;
constexpr int KeyKermitSendChecksum = 809;
constexpr int KeyKermitReceiveMaxsize = 810;
constexpr int KeyKermitReceiveTimeout = 811;
constexpr int KeyKermitReceiveMark = 812;
constexpr int KeyKermitReceiveEol = 813;
constexpr int KeyKermitReceiveQuote = 814;
constexpr int KeyKermitReceive8bits = 815;
constexpr int KeyKermitReceiveRepeat = 816;
constexpr int KeyKermitReceivePadcount = 817;
constexpr int KeyKermitReceivePadchar = 818;
constexpr int KeyKermitReceiveChecksum = 819;
}  // namespace str

// Icons and bitmaps of the library.
namespace icon {
constexpr int Program = 241;
}  // namespace icon
namespace bitmap {
constexpr const char* SplashSmall = "SABREL1";   // 300 x 220
constexpr const char* SplashMedium = "SABREL2";  // 450 x 325
constexpr const char* SplashLarge = "SABREL3";   // 620 x 448
}  // namespace bitmap

}  // namespace corvil
