// The keyboard encoder: typed characters and the function keys to bytes on
// the line, with the page-end hooks of capture and page recording.
//
// How a key reaches it. Keys bound in the accelerator tables arrive as
// commands 701-728 and go to RunKey. Every other key gives text: the window
// converts each Unicode code point of that text to its Windows-1252 code and
// calls EncodeChar (TypeCodePoint does exactly that, and drops a code point
// that Windows-1252 does not have). Control characters typed with Ctrl
// (Ctrl+M is CR, Ctrl+\ is 0x1C) come as their C0 codes. Paste, macros, text
// sending and clicked words call EncodeChar with the Windows-1252 text they
// hold.
#pragma once

#include <cstdint>

#include "terminal/page.h"

namespace corvil::terminal {

// What the keyboard needs from the program. Implemented by the main window
// on the port primitives, capture and page recording; by tests on a script.
class KeyboardHost {
 public:
  virtual ~KeyboardHost() = default;

  // ---- The line -----------------------------------------------------------

  // The guarded port output: nothing is sent during a capture replay; while
  // a file transfer runs an ESC cancels the transfer and any other byte
  // beeps instead of being sent.
  virtual void WriteByte(uint8_t byte) = 0;
  // The break state for 0.4 s (set, a wait that keeps the interface alive,
  // clear).
  virtual void SendBreak() = 0;
  // Data bits of the open line: 7 or 8.
  virtual int DataBits() = 0;
  // The current server's modem type (corvil::modem).
  virtual int ModemType() = 0;
  // Carrier detect of the port; asked only when ENVOI depends on it.
  virtual bool CarrierPresent() = 0;

  // ---- Page ends: capture and page recording ------------------------------

  // A Minitel key that ends a page was pressed: append the screen to an
  // open page recording when the trigger of `command` is set.
  virtual void RecordPage(int command) { (void)command; }
  // Write the capture page marker (0xFF 0xFF) when a capture is open and
  // neither a file transfer nor a replay runs.
  virtual void WritePageMarker() {}

  // ---- Capture replay -----------------------------------------------------

  virtual bool Replaying() { return false; }
  // Post `command` to the replay window (350 previous page, 351 next page,
  // 2 stop).
  virtual void ReplayCommand(int command) { (void)command; }
};

class Keyboard {
 public:
  // The display mode and the keyboard insert toggle are the page's.
  Keyboard(Page& page, KeyboardHost& host) : page_(page), host_(host) {}

  // One typed character, a Windows-1252 code. A character with no form in
  // the current mode and line width is dropped; after a CR the capture page
  // marker is written.
  void EncodeChar(uint8_t c);

  // One typed Unicode character: EncodeChar of its Windows-1252 code, or
  // nothing when it has none.
  void TypeCodePoint(char32_t cp);

  // Runs a Minitel key (701-709) or a VT key (711-728, Break included).
  // Returns false, doing nothing, for any other command.
  bool RunKey(int command);

  // A byte straight to the line, bypassing the character encoding.
  void WriteByte(uint8_t byte) { host_.WriteByte(byte); }

 private:
  void Write(const uint8_t* bytes, int count);
  void RunMinitelKey(int command);
  void RunVtKey(int command);

  Page& page_;
  KeyboardHost& host_;
};

}  // namespace corvil::terminal
