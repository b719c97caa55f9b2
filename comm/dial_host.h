// What dialing needs from the program beyond the line itself: the screen it
// clears and shows received bytes on, the menu commands it holds back while
// it runs, and the texts of the string table.
#pragma once

#include <cstdint>
#include <string>

#include "comm/line_port.h"

namespace corvil::comm {

class DialHost : public LinePort {
 public:
  // A byte received during a wait, given to the stream decoder (never NUL).
  virtual void ShowReceivedByte(uint8_t byte) = 0;

  // Before dialing: clear the screen as the clear-screen command does, and
  // put the page back in its plain state (no insert mode, no keyboard insert
  // toggle, no downloadable sets designated, patterns aimed at G0).
  virtual void ClearScreenForDialing() = 0;

  // The busy lock: the commands that must not start while the line is busy
  // are greyed, then enabled again.
  virtual void GreyBusyCommands() = 0;
  virtual void EnableBusyCommands() = 0;

  // The display mode in use (140 to 143).
  virtual int ScreenMode() = 0;

  // The bytes of string `id` of the string table; empty when there is none.
  virtual std::string Text(int id) = 0;
};

}  // namespace corvil::comm
