#include "comm/minitel_leave.h"

#include "resources/ids.h"

namespace corvil::comm {

std::string MinitelLeaveSequence(int modem_type, int screen_mode) {
  if (modem_type != modem::Minitel1 && modem_type != modem::Minitel2) return {};
  std::string bytes;
  if (screen_mode == mode::Unix) bytes += "\x1B[?{";
  bytes += "\x1B\x39\x67";
  if (modem_type == modem::Minitel2) bytes += "\x1B\x39\x57";
  return bytes;
}

}  // namespace corvil::comm
