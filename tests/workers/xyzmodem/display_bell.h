// A private X server (Xvfb) that the test listens to for bells: a program
// started with its DISPLAY rings it, and the test hears of each ring.
#pragma once

#include <sys/types.h>

#include <string>

struct _XDisplay;

namespace corvil::testing {

class BellListener {
 public:
  BellListener();
  ~BellListener();
  BellListener(const BellListener&) = delete;
  BellListener& operator=(const BellListener&) = delete;

  bool ok() const { return display_ != nullptr; }
  // ":N", for the DISPLAY of the programs the test starts.
  const std::string& name() const { return name_; }
  // Waits at most `seconds` for a bell; true when one rang.
  bool HeardBell(double seconds);

 private:
  pid_t server_ = -1;
  std::string name_;
  _XDisplay* display_ = nullptr;
  int xkb_events_ = 0;  // the number of the server's first XKB event
};

}  // namespace corvil::testing
