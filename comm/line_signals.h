// The signalling primitives of the port, built on the modem-control lines:
// break, the DTR drop that hangs up a Hayes modem, the carrier test.
#pragma once

#include "comm/line_port.h"

namespace corvil::comm {

// The break state for four tenths of a second (the VT Break key).
void SendBreak(SignalLine& port);

// DTR off for `tenths` tenths of a second, then on again; the message loop
// keeps running meanwhile. DTR is raised again even when the program quits
// during the drop.
void DropDtr(SignalLine& port, int tenths);

// The carrier: only a Hayes modem reports it, every other line is taken to
// be connected.
bool CarrierPresent(SignalLine& port, int modem_type);

// The length of the DTR drop of every Hayes hang-up, in tenths.
constexpr int kHangUpDtrTenths = 10;
constexpr int kBreakTenths = 4;

}  // namespace corvil::comm
