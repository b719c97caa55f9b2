#include "tests/workers/xyzmodem/display_bell.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace corvil::testing {

BellListener::BellListener() {
  // A display number of our own: several test programs run at once.
  for (int n = 200 + getpid() % 500, tries = 0; tries < 20 && display_ == nullptr; ++n, ++tries) {
    if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
        std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
      continue;
    const std::string name = ":" + std::to_string(n);
    server_ = fork();
    if (server_ == 0) {
      execlp("Xvfb", "Xvfb", name.c_str(), "-nolisten", "tcp", "-screen", "0", "640x480x24",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (display_ == nullptr && std::chrono::steady_clock::now() < until) {
      if (waitpid(server_, nullptr, WNOHANG) == server_) {
        server_ = -1;
        break;  // that number was taken after all
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      display_ = XOpenDisplay(name.c_str());
    }
    if (display_ != nullptr) name_ = name;
  }
  if (display_ == nullptr) return;
  int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (!XkbQueryExtension(display_, &opcode, &xkb_events_, &error, &major, &minor) ||
      !XkbSelectEvents(display_, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask)) {
    XCloseDisplay(display_);
    display_ = nullptr;
    return;
  }
  XSync(display_, False);
}

BellListener::~BellListener() {
  if (display_ != nullptr) XCloseDisplay(display_);
  if (server_ > 0) {
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }
}

bool BellListener::HeardBell(double seconds) {
  if (display_ == nullptr) return false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  do {
    while (XPending(display_) > 0) {
      XEvent e;
      XNextEvent(display_, &e);
      auto* xkb = reinterpret_cast<XkbEvent*>(&e);
      if (e.type == xkb_events_ && xkb->any.xkb_type == XkbBellNotify) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < until);
  return false;
}

}  // namespace corvil::testing
