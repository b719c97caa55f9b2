// The received-stream decoder: one byte in, changes of the page out. A byte
// that starts a sequence pulls the rest through Host::NextByte, so a
// sequence is decoded to its end (or abandoned) within the call that received
// its first byte. Two dispatch tables: Videotex (modes 140, 141) and text
// (modes 142, 143). With the server's extended emulation on, modes 142 and
// 143 go to the VT decoder instead, which keeps its place between bytes.
//
// The decoder knows nothing of pictures: a host that shows the splash or a
// photograph over the page drops it and repaints before it hands on a byte.
#pragma once

#include <cstdint>

#include "terminal/host.h"
#include "terminal/page.h"
#include "terminal/vt_decoder.h"

namespace corvil::terminal {

class Decoder {
 public:
  Decoder(Page& page, Host& host) : page_(page), host_(host), vt_(page, host) {}

  // 0, or -1 when a wait for a sequence byte ended without data (the partial
  // sequence is dropped). Callers may ignore the result.
  int DecodeByte(uint8_t byte);

  // What follows an ESC, and what follows ESC [. Each returns 0 when done,
  // or a control byte (below 0x20) that ended the sequence and that the
  // caller processes as if just received.
  int DecodeEscape();
  int DecodeCsi();

 private:
  // Dispatch results besides a byte (0-255) to dispatch next.
  static constexpr int kDone = -2;
  static constexpr int kTimedOut = -1;

  // Every byte but a character in 40 columns, kept out of the short path.
  int DecodeOther(uint8_t byte);
  void DecodeExtended(uint8_t byte);
  int Dispatch(int byte);
  int DispatchVideotex(uint8_t byte);
  int DispatchText(uint8_t byte);

  // The parameter wait: 0 tenths (no limit) on a direct link, 5 otherwise.
  void SetWait();
  int Next(int tenths);
  int NextNonNul();
  // A sequence byte by the common rule: NUL skipped, ESC decoded on the way.
  // Returns the parameter (0x20 or more), a control byte to re-dispatch, or
  // kTimedOut; with `mode_ends`, kDone once an escape on the way changed the
  // display mode.
  int ReadParam(bool mode_ends = false);
  // A byte by the escape rule: NUL skipped; a time-out is -1, an ordinary
  // value.
  int ReadEscapeParam() { return NextNonNul(); }

  // Videotex table.
  void Backspace();
  void Tab();
  int LineFeed();
  int LineUp();
  int ScrollBatch(uint8_t counted, bool up, bool shifts_continue);
  void ShiftIn(bool mosaic);
  int Repetition();
  int Sep();
  int UnitSeparator();
  int DownloadPatterns(int first_code);
  int SupplementarySet();
  int PhotoStart();

  // Escape tables.
  int Attribute(int x);
  int Protocol(int x);
  int Pro1();
  int Pro2();
  int PhotoHeader();
  int ServiceCode();
  void Renditions(const int* params, int count);
  bool AnswersAllowed();
  void Send(const uint8_t* bytes, size_t count);
  void SendOperatingStatus();
  void SwitchIfOther(int mode);

  Page& page_;
  Host& host_;
  int wait_ = -1;  // -1: not read from the modem type yet in this call
  VtDecoder vt_;
};

}  // namespace corvil::terminal
