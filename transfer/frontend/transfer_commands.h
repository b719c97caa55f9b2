// The transfer commands of the main program: "Envoi de fichier" (108) and
// "Réception de fichier" (114) with the protocol chosen, the automatic
// ZModem download, and the states of the menu items they depend on. The
// main program calls these from its command handler, its menu
// initialisation and its received-data handler.
#pragma once

#include <optional>
#include <vector>

#include "transfer/transfer_host.h"

namespace corvil::transfer {

// The items of the protocol menu, in menu order.
const std::vector<int>& ProtocolMenuItems();
// The commands grayed while a transfer runs (the busy lock).
const std::vector<int>& BusyCommands();

// "Envoi de fichier" is grayed only for the simple line protocol, which
// only receives; "Réception de fichier" for DAX, whose downloads start only
// when the server asks.
bool SendCommandEnabled(int protocol);
bool ReceiveCommandEnabled(int protocol);

struct MenuItemState {
  int command;
  bool enabled;
  bool checked;
};
// What the menu shows when it opens: every protocol item, the current one
// checked, and the two transfer commands.
std::vector<MenuItemState> TransferMenuStates(int protocol);

// Command 108: a send with the worker of `protocol` (the user is asked for
// the file). None when the command is grayed for that protocol.
std::optional<TransferHost::StartResult> RunSendCommand(TransferHost& host, int protocol);
// Command 114: ITE mode off and a receive with the worker of `protocol`.
// None when the command is grayed for that protocol.
std::optional<TransferHost::StartResult> RunReceiveCommand(TransferHost& host, int protocol);

// The far end started a ZModem send: as for the DAX signatures, the user's
// protocol is kept until the transfer ends, ITE mode goes off and cvilxyzm
// receives with ZModem. The caller marks the capture file as it does for
// the DAX signatures. Busy when a transfer already runs.
TransferHost::StartResult StartZmodemAutoReceive(TransferHost& host);

// The server's DAX signatures: "\r@@!@@\r" asks corvil to receive,
// "\r!!@!!\r" to send (the user is asked for the file). The user's protocol
// is kept until the transfer ends, ITE mode goes off, cviltrns runs. The
// caller marks the capture file. Busy when a transfer already runs.
TransferHost::StartResult StartDaxAutoTransfer(TransferHost& host, bool receive);
// "\r$$!$$\r": the same receive in ITE mode, with no listing name yet; the
// listing it brings opens the ITE browser.
TransferHost::StartResult StartIteAutoReceive(TransferHost& host);

}  // namespace corvil::transfer
