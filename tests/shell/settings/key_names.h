// The key names of the French string table, for the tests (the programs take
// them from the resource library).
#pragma once

#include <map>
#include <string>

namespace corvil::settings::testing_names {

inline std::map<int, std::string> KeyNames() {
  return {
      {106, "FontSize"}, {116, "ModemType"}, {117, "HayesInit1"}, {118, "HayesInit2"},
      {119, "HayesInit3"}, {120, "HayesInit4"}, {121, "HayesInit5"}, {122, "ConnectName"},
      {123, "PhoneNumber"}, {124, "HayesNumero"}, {125, "HayesEndChar"},
      {134, "D\xE9" "faut"}, {135, "HayesWaitInit1"}, {192, "<Rien>"}, {203, "SUITE"},
      {214, "CR"}, {600, "MacroLevel"}, {601, "Port"}, {602, "ExecMacro"},
      {603, "ModeScreen"}, {604, "CallServer"}, {605, "SendText"}, {606, "Protocol"},
      {607, "Format"}, {608, "<V23>"}, {609, "Speed"}, {610, "Parity"}, {611, "Idem"},
      {612, "D\xE9" "croche"}, {613, "Raccroche"}, {614, "TraceDDE"}, {615, "GrayScreen"},
      {616, "SoundEffects"}, {617, "FunctionKey"}, {618, "WorkDir"}, {619, "ITEWorkDir"},
      {620, "Rappel des touches"}, {621, "LineReply"}, {622, "SplitLine"}, {624, "WaitLine"},
      {625, "LineColumn"}, {626, "LineString"}, {627, "LineStringCol"}, {629, "PageColumn"},
      {630, "PageRow"}, {631, "PageString"}, {632, "PageStringCol"}, {633, "PageStringRow"},
      {634, "PageReply"}, {636, "NoCursorMove"}, {637, "EndColumn"}, {638, "EndRow"},
      {639, "EndString"}, {640, "EndStringCol"}, {641, "EndStringRow"}, {642, "EndReply"},
      {643, "IteSort"}, {644, "ExtendedTerminal"}, {650, "PCFontHeight"}, {651, "PCFontweight"}, {652, "PCFontItalic"},
      {653, "PCFaceName"}, {654, "ANSIFontHeight"}, {655, "ANSIFontweight"},
      {656, "ANSIFontItalic"}, {657, "ANSIFaceName"}, {700, "VXPosKeyboard"},
      {701, "VYPosKeyboard"}, {702, "VXPosMacro"}, {703, "VYPosMacro"},
      {704, "UXPosKeyboard"}, {705, "UYPosKeyboard"}, {706, "UXPosMacro"},
      {707, "UYPosMacro"}, {708, "V8XPosKeyboard"}, {709, "V8YPosKeyboard"},
      {710, "V8XPosMacro"}, {711, "V8YPosMacro"}, {712, "BXPosMacro"}, {713, "BYPosMacro"},
      {800, "KermitSendMaxsize"}, {801, "KermitSendTimeout"}, {802, "KermitSendMark"},
      {803, "KermitSendEol"}, {804, "KermitSendQuote"}, {805, "KermitSend8bits"},
      {806, "KermitSendRepeat"}, {807, "KermitSendPadcount"}, {808, "KermitSendPadchar"},
      {809, "KermitSendChecksum"}, {810, "KermitReceiveMaxsize"},
      {811, "KermitReceiveTimeout"}, {812, "KermitReceiveMark"}, {813, "KermitReceiveEol"},
      {814, "KermitReceiveQuote"}, {815, "KermitReceive8bits"}, {816, "KermitReceiveRepeat"},
      {817, "KermitReceivePadcount"}, {818, "KermitReceivePadchar"},
      {819, "KermitReceiveChecksum"},
  };
}

}  // namespace corvil::settings::testing_names
