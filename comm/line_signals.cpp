#include "comm/line_signals.h"

#include "resources/ids.h"

namespace corvil::comm {

void SendBreak(LinePort& port) {
  port.SetBreak(true);
  port.Wait(kBreakTenths);
  port.SetBreak(false);
}

void DropDtr(LinePort& port, int tenths) {
  port.SetDtr(false);
  port.Wait(tenths);
  port.SetDtr(true);
}

bool CarrierPresent(LinePort& port, int modem_type) {
  return modem_type != modem::Hayes || port.CarrierDetect();
}

}  // namespace corvil::comm
