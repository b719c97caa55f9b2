#include "shell/platform/display_bell.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace corvil::platform {
namespace {

// The few calls of libxcb that ring the bell, as the library exports them.
struct Xcb {
  void* (*connect)(const char*, int*) = nullptr;
  int (*has_error)(void*) = nullptr;
  unsigned (*bell)(void*, signed char) = nullptr;
  unsigned (*get_input_focus)(void*) = nullptr;
  void* (*get_input_focus_reply)(void*, unsigned, void**) = nullptr;
  void (*disconnect)(void*) = nullptr;
};

const Xcb* LoadXcb() {
  static Xcb xcb;
  static bool tried = false;
  if (!tried) {
    tried = true;
    if (void* lib = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL)) {
      xcb.connect = reinterpret_cast<void* (*)(const char*, int*)>(dlsym(lib, "xcb_connect"));
      xcb.has_error = reinterpret_cast<int (*)(void*)>(dlsym(lib, "xcb_connection_has_error"));
      xcb.bell = reinterpret_cast<unsigned (*)(void*, signed char)>(dlsym(lib, "xcb_bell"));
      xcb.get_input_focus =
          reinterpret_cast<unsigned (*)(void*)>(dlsym(lib, "xcb_get_input_focus"));
      xcb.get_input_focus_reply = reinterpret_cast<void* (*)(void*, unsigned, void**)>(
          dlsym(lib, "xcb_get_input_focus_reply"));
      xcb.disconnect = reinterpret_cast<void (*)(void*)>(dlsym(lib, "xcb_disconnect"));
    }
  }
  const bool complete = xcb.connect && xcb.has_error && xcb.bell && xcb.get_input_focus &&
                        xcb.get_input_focus_reply && xcb.disconnect;
  return complete ? &xcb : nullptr;
}

}  // namespace

bool RingDisplayBell() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && std::strncmp(platform, "offscreen", 9) == 0) return false;
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') return false;
  const Xcb* xcb = LoadXcb();
  if (xcb == nullptr) return false;
  void* c = xcb->connect(nullptr, nullptr);
  if (c == nullptr) return false;
  bool rung = false;
  if (xcb->has_error(c) == 0) {
    xcb->bell(c, 0);
    // A round trip: the bell is heard before the connection closes.
    if (void* reply = xcb->get_input_focus_reply(c, xcb->get_input_focus(c), nullptr)) {
      std::free(reply);
      rung = true;
    }
  }
  xcb->disconnect(c);
  return rung;
}

}  // namespace corvil::platform
