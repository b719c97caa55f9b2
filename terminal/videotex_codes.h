// The codes of the Videotex line, named once: the C0 controls, the second
// byte of the escape sequences, the attribute codes of the 40-column page,
// and the protocol sequences PRO1 and PRO2 with their answers.
#pragma once

#include <cstdint>

namespace corvil::terminal {

// C0 controls.
namespace c0 {
constexpr uint8_t NUL = 0x00;
constexpr uint8_t SOH = 0x01;
constexpr uint8_t STX = 0x02;  // a text for the file browser follows
constexpr uint8_t EOT = 0x04;
constexpr uint8_t ACK = 0x06;  // the same for its contents window
constexpr uint8_t BEL = 0x07;
constexpr uint8_t BS = 0x08;  // cursor left
constexpr uint8_t HT = 0x09;  // cursor right
constexpr uint8_t LF = 0x0A;  // cursor down
constexpr uint8_t VT = 0x0B;  // cursor up
constexpr uint8_t FF = 0x0C;  // clear the page
constexpr uint8_t CR = 0x0D;
constexpr uint8_t SO = 0x0E;    // mosaic set (G1), or the French set in 80 columns
constexpr uint8_t SI = 0x0F;    // alphanumeric set (G0)
constexpr uint8_t CON = 0x11;   // DC1: cursor shown
constexpr uint8_t REP = 0x12;   // DC2: repeat the last character
constexpr uint8_t SEP = 0x13;   // a function key or a status code follows
constexpr uint8_t COFF = 0x14;  // DC4: cursor hidden
constexpr uint8_t SYN = 0x16;   // G2 set, as SS2
constexpr uint8_t CAN = 0x18;   // erase to the end of the row
constexpr uint8_t SS2 = 0x19;   // G2: accents and symbols
constexpr uint8_t ESC = 0x1B;
constexpr uint8_t SS3 = 0x1D;  // one parameter byte, dropped
constexpr uint8_t RS = 0x1E;   // home
constexpr uint8_t US = 0x1F;   // positioning, downloaded glyphs
}  // namespace c0

// The byte after ESC in modes 140 and 141.
namespace esc {
constexpr uint8_t ServiceCode = 0x20;  // automatic service code
constexpr uint8_t G0Designation = 0x28;
constexpr uint8_t G1Designation = 0x29;
constexpr uint8_t PRO1 = 0x39;
constexpr uint8_t PRO2 = 0x3A;
constexpr uint8_t PRO3 = 0x3B;
constexpr uint8_t CSI = 0x5B;
constexpr uint8_t CursorReport = 0x61;  // answered US row column
constexpr uint8_t PhotoHeader = 0x70;
}  // namespace esc

// The attribute codes of the 40-column page, after ESC.
namespace attr_code {
constexpr uint8_t Foreground = 0x40;  // 0x40-0x47: colour 0-7
constexpr uint8_t Blink = 0x48;
constexpr uint8_t Steady = 0x49;
constexpr uint8_t NormalSize = 0x4C;
constexpr uint8_t DoubleHeight = 0x4D;
constexpr uint8_t DoubleWidth = 0x4E;
constexpr uint8_t DoubleSize = 0x4F;
constexpr uint8_t Background = 0x50;  // 0x50-0x57: colour 0-7
constexpr uint8_t Mask = 0x58;
constexpr uint8_t StopUnderline = 0x59;
constexpr uint8_t StartUnderline = 0x5A;
constexpr uint8_t NormalVideo = 0x5C;
constexpr uint8_t InverseVideo = 0x5D;
constexpr uint8_t Unmask = 0x5F;
}  // namespace attr_code

// PRO1 requests (ESC 0x39 x) and the terminal's answers (ESC 0x3A a b).
namespace pro1 {
constexpr uint8_t Disconnect = 0x67;
constexpr uint8_t TerminalStatus = 0x70;
constexpr uint8_t TerminalStatusAnswer = 0x71;
constexpr uint8_t OperatingStatus = 0x72;
constexpr uint8_t OperatingStatusAnswer = 0x73;
constexpr uint8_t SpeedStatus = 0x73;     // answered 0x75 0x61
constexpr uint8_t ProtocolStatus = 0x76;  // answered 0x75 0x43
constexpr uint8_t StatusAnswer = 0x75;
constexpr uint8_t Identification = 0x7B;  // answered SOH ... EOT
constexpr uint8_t Reset = 0x7F;
}  // namespace pro1

// PRO2 sequences (ESC 0x3A y z).
namespace pro2 {
constexpr uint8_t ToUnix = 0x31;
constexpr uint8_t ToVideotex = 0x32;  // 80 columns, or 40 with SwitchBack
constexpr uint8_t SwitchTo = 0x7D;    // to the mode the first byte names
constexpr uint8_t SwitchBack = 0x7E;  // with ToVideotex: back to 40 columns
constexpr uint8_t Start = 0x69;
constexpr uint8_t Stop = 0x6A;
constexpr uint8_t Roll = 0x43;
constexpr uint8_t Procedure = 0x45;
constexpr uint8_t RollSet = 0x73;  // z: roll mode in bit 1
}  // namespace pro2

}  // namespace corvil::terminal
