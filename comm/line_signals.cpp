#include "comm/line_signals.h"

#include "resources/ids.h"

namespace corvil::comm {

void SendBreak(SignalLine& port) {
  port.SetBreak(true);
  port.Wait(kBreakTenths);
  port.SetBreak(false);
}

void DropDtr(SignalLine& port, int tenths) {
  port.SetDtr(false);
  port.Wait(tenths);
  port.SetDtr(true);
}

bool CarrierPresent(SignalLine& port, int modem_type) {
  return modem_type != modem::Hayes || port.CarrierDetect();
}

}  // namespace corvil::comm
