// What the automation script drives and reads in the program it runs in.
#pragma once

#include <cstdint>
#include <string>

#include "shell/platform/geometry.h"
#include "shell/platform/window_messages.h"
#include "terminal/page.h"

namespace corvil::automate {

class Target {
 public:
  virtual ~Target() = default;
  virtual platform::Hwnd MainWindow() = 0;
  virtual const terminal::Page& Page() = 0;
  // No transfer, photograph, macro, text sending, replay or dialing runs.
  virtual bool Busy() = 0;
  // The millisecond clock at the last byte decoded (0: none yet).
  virtual uint64_t LastDecodeMs() = 0;
  // One character as if typed (a Unicode code point), after the keys and
  // characters posted before it.
  virtual void Type(char32_t character) = 0;
  // The client point at the centre of a page cell.
  virtual platform::Point CellCentre(int row, int col) = 0;
  // Everything drawn so far shown on the client area.
  virtual void Flush() = 0;
  // The close request; the program then exits with `status`.
  virtual void Quit(int status) = 0;
  // Whether control `control` of dialog template `templateId` hides what is
  // typed (a password): the run log then never shows the text set there.
  virtual bool HidesText(int templateId, int control) {
    (void)templateId;
    (void)control;
    return false;
  }
};

}  // namespace corvil::automate
