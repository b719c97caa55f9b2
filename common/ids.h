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
constexpr int MacroBarRefresh = 420;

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

// String table. The display modes (140-143) and modem types (501-504) are
// strings too; their numbers are in `mode` and `modem`. The settings keys
// (Key...) are never translated: they name entries of CORVIL.INI.
namespace str {
constexpr int Program = 100;  // "Corvil": caption, message-box title
constexpr int TerminalVideotex = 101;
constexpr int Sabrel = 102;
constexpr int Ports = 103;
constexpr int NoPortAvailable = 104;
constexpr int CannotSetUpPort = 105;
constexpr int KeyFontSize = 106;
constexpr int Videotex = 107;
constexpr int AlphaMosaic = 108;
constexpr int CannotOpenPort = 109;
constexpr int CannotCreateFile = 110;
constexpr int CannotUpdateFile = 111;
constexpr int BadSizeAtEnd = 112;
constexpr int BadSynchronisation = 113;
constexpr int NoAnswer = 114;
constexpr int SizeInBytes = 115;  // "Taille : %ld octets"
constexpr int KeyModemType = 116;
constexpr int KeyHayesInit1 = 117;  // ... KeyHayesInit5 = 121
constexpr int KeyHayesInit2 = 118;
constexpr int KeyHayesInit3 = 119;
constexpr int KeyHayesInit4 = 120;
constexpr int KeyHayesInit5 = 121;
constexpr int KeyConnectName = 122;
constexpr int KeyPhoneNumber = 123;
constexpr int KeyHayesNumero = 124;
constexpr int KeyHayesEndChar = 125;
constexpr int DaxVersionMismatch = 126;
constexpr int NumberCalled = 127;  // Videotex bytes, shown on a Minitel
constexpr int CannotOpenFile = 128;
constexpr int Receiving = 129;
constexpr int Sending = 130;
constexpr int TooManyCrcErrors = 131;
constexpr int NoneItem = 132;  // "<Aucun>"
constexpr int CaptureRunning = 133;
constexpr int DefaultSection = 134;  // "Défaut"
constexpr int KeyHayesWaitInit1 = 135;
constexpr int ContentsButton = 138;
constexpr int DescriptionButton = 139;
constexpr int ReceiveOverflow = 150;
constexpr int LineLost = 151;  // the open line went away
// The directory of servers: names and port targets it cannot store.
constexpr int EntryNameRefused = 152;
constexpr int SettingsNotWritten = 153;
constexpr int PortTargetInvalid = 154;
constexpr int NoFreePortName = 155;
constexpr int PortTargetInUse = 156;
constexpr int PortAccessDenied = 157;    // "%s" the device, "%s" its group, twice
constexpr int CertificateRefused = 158;  // "%s" the host, "%s" the reason

// File chooser filters ("|" separates the pairs) and titles.
constexpr int FilterText = 160;
constexpr int FilterAll = 161;
constexpr int FilterCapture = 162;
constexpr int FilterArchives = 163;
constexpr int TitleFileToSend = 170;
constexpr int TitleWorkDir = 171;
constexpr int TitleCapture = 172;
constexpr int TitleRecordPages = 173;
constexpr int Replace = 174;  // "Re&mplacer"
constexpr int TitleReplay = 175;
constexpr int StepByStep = 176;
constexpr int Continuous = 177;

constexpr int ParityNone = 180;
constexpr int ParityOdd = 181;
constexpr int ParityEven = 182;

constexpr int KeyTitle = 190;  // CORVIL.MAC
constexpr int KeyMessage = 191;
constexpr int NothingItem = 192;  // "<Rien>"
constexpr int Del = 193;
constexpr int MacroBarCaption = 194;  // "%s - Macros niveau %d"

// The special-key list of the macro definitions: its length (as text), then
// the names 201 ... 256 and, 100 further on, the macro notation of each.
constexpr int SpecialKeyCount = 200;
constexpr int SpecialNameToNotation = 100;
namespace special {
constexpr int Envoi = 201;
constexpr int Retour = 202;
constexpr int Suite = 203;
constexpr int Sommaire = 204;
constexpr int Annulation = 205;
constexpr int Correction = 206;
constexpr int Repetition = 207;
constexpr int Guide = 208;
constexpr int ConnexionFin = 209;
constexpr int Ack = 210;
constexpr int Bel = 211;
constexpr int Bs = 212;
constexpr int Can = 213;
constexpr int Cr = 214;
constexpr int CursOff = 215;
constexpr int CursOn = 216;
constexpr int Dc1 = 217;
constexpr int Dc2 = 218;
constexpr int Dc3 = 219;
constexpr int Dc4 = 220;
constexpr int Dle = 221;
constexpr int Em = 222;
constexpr int Enq = 223;
constexpr int Eot = 224;
constexpr int Esc = 225;
constexpr int Etb = 226;
constexpr int Etx = 227;
constexpr int Ff = 228;
constexpr int Fs = 229;
constexpr int Gs = 230;
constexpr int Ht = 231;
constexpr int Lf = 232;
constexpr int Nak = 233;
constexpr int Nul = 234;
constexpr int Rep = 235;
constexpr int Rs = 236;
constexpr int Sep = 237;
constexpr int Si = 238;
constexpr int So = 239;
constexpr int Soh = 240;
constexpr int Ss2 = 241;
constexpr int Ss3 = 242;
constexpr int Stx = 243;
constexpr int Sub = 244;
constexpr int Syn = 245;
constexpr int Tab = 246;
constexpr int Us = 247;
constexpr int Vt = 248;
constexpr int Delay = 249;  // "Temporisation"
constexpr int WaitString = 250;
constexpr int AskParameter = 251;
constexpr int Password = 252;
constexpr int RunMacro = 253;
constexpr int ChangeLevel = 254;
constexpr int Minimise = 255;
constexpr int NormalSize = 256;  // "Taille normale"
constexpr int First = Envoi;
constexpr int Last = NormalSize;
}  // namespace special
// The notation of special::X is the string special::X + SpecialNameToNotation.

// Settings keys of CORVIL.INI.
constexpr int KeyMacroLevel = 600;
constexpr int KeyPort = 601;
constexpr int KeyExecMacro = 602;
constexpr int KeyModeScreen = 603;
constexpr int KeyCallServer = 604;
constexpr int KeySendText = 605;
constexpr int KeyProtocol = 606;
constexpr int KeyFormat = 607;
constexpr int V23Prefix = 608;  // "<V23>", a section-name prefix of CORVIL.MDM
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
constexpr int KeyReminder = 620;  // "Rappel des touches", the menu pop-up's text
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
constexpr int KeyExtendedTerminal = 644;
constexpr int KeyPcFontHeight = 650;
constexpr int KeyPcFontWeight = 651;
constexpr int KeyPcFontItalic = 652;
constexpr int KeyPcFaceName = 653;
constexpr int KeyAnsiFontHeight = 654;
constexpr int KeyAnsiFontWeight = 655;
constexpr int KeyAnsiFontItalic = 656;
constexpr int KeyAnsiFaceName = 657;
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

// Kermit parameters: ten keys for sending, the same ten for receiving.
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
constexpr int KermitKeyCount = 10;  // per direction

constexpr int WorkerEndedAbnormally = 996;  // a worker died during its transfer
constexpr int TransferLogUnwritable = 997;  // CORVIL.LOG cannot be written; the transfer goes on
constexpr int WorkerMissing = 998;          // a worker program cannot be started
constexpr int OutOfMemory = 999;
}  // namespace str

// Dialog templates.
namespace dlg {
constexpr int About = 1;
constexpr int Directory = 2;
constexpr int Parameter = 3;
constexpr int RecordPages = 4;
constexpr int Fonts = 5;
constexpr int FontSize = 6;
constexpr int VideotexKeypad = 7;
constexpr int MacroBar = 8;
constexpr int MacroDefinitions = 9;
constexpr int Minitel1bDialing = 10;
constexpr int ModemCommands = 11;
constexpr int Password = 12;
constexpr int StopCapture = 13;
constexpr int MacroProgress = 14;
constexpr int Replay = 15;
constexpr int TextSending = 16;
constexpr int ReceiveProgress = 17;
constexpr int SendProgress = 18;
constexpr int WorkDir = 19;
constexpr int UnixKeypad = 20;
constexpr int TextSendParameters = 21;
constexpr int Ite = 22;  // screens up to 1000 pixels wide
constexpr int IteDescription = 23;
constexpr int IteContents = 24;
constexpr int Telelist = 25;
constexpr int PhotoReception = 26;
constexpr int FileToSend = 27;
constexpr int KermitParameters = 28;
constexpr int IteLarge = 29;  // wider screens
}  // namespace dlg

// Icons and bitmaps of the library.
namespace icon {
constexpr int AboutLeft = 240;  // also loaded at start-up
constexpr int Program = 241;
constexpr int AboutRight = 242;
constexpr int Directory = 243;  // the file kinds of the ITE list
constexpr int File = 244;
constexpr int Archive = 245;
constexpr int Text = 247;
}  // namespace icon
namespace bitmap {
constexpr const char* SplashSmall = "SABREL1";   // 300 x 220
constexpr const char* SplashMedium = "SABREL2";  // 450 x 325
constexpr const char* SplashLarge = "SABREL3";   // 620 x 448
}  // namespace bitmap

// Names of the menu and the accelerator tables.
namespace menu {
constexpr const char* Main = "CORVIL";
}  // namespace menu
namespace accel {
constexpr const char* Videotex = "VIDEOTEX";  // modes 140 and 141
constexpr const char* Teleinfo = "TELEINFO";  // modes 142 and 143
}  // namespace accel

// Control identifiers, by dialog. Buttons that post a command (keypads,
// macro bar) use the command's number; OK, Cancel and Help are cmd::Ok,
// cmd::Cancel and cmd::Help everywhere.
namespace ctl {
constexpr int None = -1;  // a control the program never addresses

namespace about {
constexpr int FreeText = 132;
}
namespace directory {
constexpr int Speed = 101;
constexpr int Call = 102;
constexpr int Port = 103;
constexpr int Entries = 104;
constexpr int Name = 105;
constexpr int Delete = 106;
constexpr int NumberLabel = 107;
constexpr int MacroToRun = 108;
constexpr int Format = 109;
constexpr int Mode = 110;
constexpr int ModemType = 111;
constexpr int ModemParameters = 112;
constexpr int Number = 113;
constexpr int Parity = 114;
constexpr int Save = 115;
constexpr int ExtendedTerminal = 116;  // the extended VT102 / ANSI emulation of modes 142, 143
constexpr int TextSendParameters = 200;
constexpr int MacroLevel = 400;
}  // namespace directory
namespace prompt {  // the parameter (3) and password (12) dialogs
constexpr int Label = 112;
constexpr int Answer = 301;
}  // namespace prompt
namespace filedlg {  // the controls a system file chooser expects
constexpr int ReadOnly = 1040;
constexpr int DirectoryText = 1088;
constexpr int TypeLabel = 1089;
constexpr int NameLabel = 1090;
constexpr int DrivesLabel = 1091;
constexpr int FileList = 1120;
constexpr int DirectoryList = 1121;
constexpr int TypeCombo = 1136;
constexpr int DrivesCombo = 1137;
constexpr int NameEdit = 1152;
}  // namespace filedlg
namespace recordpages {
constexpr int OnEnvoi = 507;
constexpr int OnSuite = 508;
constexpr int OnEnvoiPage = 509;
constexpr int OnRetour = 510;
constexpr int OnRepetition = 511;
constexpr int OnGuide = 512;
constexpr int OnSommaire = 513;
constexpr int OnDemand = 514;
constexpr int OnTab = 515;
}  // namespace recordpages
namespace fontdlg {  // the controls a system font chooser expects
constexpr int Apply = 1026;
constexpr int Strikeout = 1040;
constexpr int Underline = 1041;
constexpr int EffectsGroup = 1072;
constexpr int SampleGroup = 1073;
constexpr int FaceLabel = 1088;
constexpr int StyleLabel = 1089;
constexpr int SizeLabel = 1090;
constexpr int ColorLabel = 1091;
constexpr int SampleText = 1092;
constexpr int Sample = 1093;
constexpr int Face = 1136;
constexpr int Style = 1137;
constexpr int Size = 1138;
constexpr int Color = 1139;
}  // namespace fontdlg
namespace fontsize {
constexpr int Size = 109;
}
namespace keypad {  // the item that keeps the focus
constexpr int VideotexFrame = 710;
constexpr int UnixFrame = 729;
}  // namespace keypad
namespace macrobar {
constexpr int Level = 400;
constexpr int FocusHolder = 411;
}  // namespace macrobar
namespace macrodefs {
constexpr int Level = 400;
constexpr int Title1 = 401;  // Title1 + n, n = 0 ... 9
constexpr int Text1 = 421;   // Text1 + n
constexpr int SpecialKeys = 450;
constexpr int SpecialCode = 451;
constexpr int MacroCount = 10;
}  // namespace macrodefs
namespace minitel1b {
constexpr int HangUpBar = 150;
constexpr int HangUpValue = 151;
constexpr int PickUpBar = 152;
constexpr int PickUpValue = 153;
}  // namespace minitel1b
namespace modemcmds {
constexpr int Modems = 111;
constexpr int EndChar = 130;
constexpr int Init1 = 131;  // Init1 + n, n = 0 ... 4
constexpr int V23 = 136;
constexpr int DialPrefix = 137;
constexpr int WaitInit1 = 138;
constexpr int InitCount = 5;
}  // namespace modemcmds
namespace macroprogress {
constexpr int Status = 301;
}
namespace replay {
constexpr int Pages = 150;
}
namespace progress {  // dialogs 17 and 18
constexpr int Name = 301;
constexpr int Size = 303;
constexpr int Percent = 304;
constexpr int Bytes = 305;
constexpr int Notice = 306;  // what the user should know about the transfer
}  // namespace progress
namespace textsend {
constexpr int LineReply = 201;
constexpr int SplitLine = 202;
constexpr int WaitTenths = 211;
constexpr int LineByCursor = 212;
constexpr int LineByString = 213;
constexpr int LineByWait = 214;
constexpr int LineColumn = 215;
constexpr int LineString = 216;
constexpr int LineStringCol = 217;
constexpr int PageNone = 220;
constexpr int PageByCursor = 221;
constexpr int PageByString = 222;
constexpr int PageColumn = 223;
constexpr int PageRow = 224;
constexpr int PageString = 225;
constexpr int PageStringCol = 226;
constexpr int PageStringRow = 227;
constexpr int PageReply = 228;
constexpr int EndNone = 230;
constexpr int EndNoCursorMove = 231;
constexpr int EndByCursor = 232;
constexpr int EndByString = 233;
constexpr int EndColumn = 234;
constexpr int EndRow = 235;
constexpr int EndString = 236;
constexpr int EndStringCol = 237;
constexpr int EndStringRow = 238;
constexpr int EndReply = 239;
}  // namespace textsend
namespace ite {  // dialogs 22 and 29
constexpr int ProgressFrame = 302;
constexpr int ProgressBar = 303;
constexpr int ProgressLabel = 305;
constexpr int KindOrSize = 501;  // "<REP>" or the file size
constexpr int Title = 502;
constexpr int Date = 504;
constexpr int Files = 701;
constexpr int Transfer = 702;
constexpr int ItemName = 703;
constexpr int Contents = 704;
constexpr int Open = 705;  // the default button: "&Contenu" or "&Description"
constexpr int ByDate = 706;
constexpr int ByName = 707;
constexpr int Comments = 708;
constexpr int AddToList = 710;
constexpr int BySize = 711;
}  // namespace ite
namespace itetext {  // the description (23) and contents (24) windows
constexpr int Text = 705;
constexpr int AddToList = 709;
constexpr int Previous = cmd::ReplayPrevious;  // the same previous/next pair
constexpr int Next = cmd::ReplayNext;
}  // namespace itetext
namespace telelist {
constexpr int SelectedSize = 303;
constexpr int TotalSize = 305;
constexpr int Current = 504;
constexpr int Items = 705;
constexpr int Transfer = 702;
constexpr int Save = 115;
constexpr int Load = 117;
constexpr int Remove = 106;
}  // namespace telelist
namespace photo {
constexpr int Received = 303;
}
namespace filetosend {
constexpr int Parameters = 112;
}
// Dialog 28: each list's identifier is the string number of its settings
// key, str::KeyKermitSendMaxsize ... str::KeyKermitReceiveChecksum.
}  // namespace ctl

}  // namespace corvil
