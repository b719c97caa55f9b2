#include "transfer/frontend/transfer_commands.h"

#include "resources/ids.h"

namespace corvil::transfer {

const std::vector<int>& ProtocolMenuItems() {
  static const std::vector<int> items = {cmd::ProtoDax,      cmd::ProtoXModem, cmd::ProtoXModemCrc,
                                         cmd::ProtoXModem1K, cmd::ProtoYModem, cmd::ProtoYModemG,
                                         cmd::ProtoZModem,   cmd::ProtoKermit, cmd::ProtoLine};
  return items;
}

const std::vector<int>& BusyCommands() {
  // YModem-G sits in the menu beside its siblings and is locked with them.
  static const std::vector<int> commands = {
      cmd::Directory,   cmd::SendFile,     cmd::SendText,       cmd::ReplayCapture,
      cmd::ProtoDax,    cmd::ProtoXModem,  cmd::ProtoXModemCrc, cmd::ProtoXModem1K,
      cmd::ProtoYModem, cmd::ProtoYModemG, cmd::ProtoZModem,    cmd::ProtoKermit};
  return commands;
}

bool SendCommandEnabled(int protocol) {
  return protocol != cmd::ProtoLine && ProgramForProtocol(protocol).has_value();
}

bool ReceiveCommandEnabled(int protocol) {
  return protocol != cmd::ProtoDax && ProgramForProtocol(protocol).has_value();
}

std::vector<MenuItemState> TransferMenuStates(int protocol) {
  std::vector<MenuItemState> states;
  for (const int item : ProtocolMenuItems()) states.push_back({item, true, item == protocol});
  states.push_back({cmd::SendFile, SendCommandEnabled(protocol), false});
  states.push_back({cmd::ReceiveFile, ReceiveCommandEnabled(protocol), false});
  return states;
}

std::optional<TransferHost::StartResult> RunSendCommand(TransferHost& host, int protocol) {
  if (!SendCommandEnabled(protocol)) return std::nullopt;
  return host.StartSend(protocol);
}

std::optional<TransferHost::StartResult> RunReceiveCommand(TransferHost& host, int protocol) {
  if (!ReceiveCommandEnabled(protocol)) return std::nullopt;
  if (host.Running()) return TransferHost::StartResult::Busy;
  host.SetIteMode(false);
  return host.StartReceive(protocol);
}

namespace {

// An automatic start replaces the user's protocol for that one transfer.
TransferHost::StartResult StartAutomatically(TransferHost& host, int protocol, bool receive,
                                             bool ite = false) {
  if (host.Running()) return TransferHost::StartResult::Busy;
  const int user = host.SavedProtocol() != 0 ? host.SavedProtocol() : host.Protocol();
  host.SetIteMode(ite);
  host.ClearIteFileName();
  const TransferHost::StartResult r =
      receive ? host.StartReceive(protocol) : host.StartSend(protocol);
  if (r == TransferHost::StartResult::Started) host.SetSavedProtocol(user);
  return r;
}

}  // namespace

TransferHost::StartResult StartZmodemAutoReceive(TransferHost& host) {
  return StartAutomatically(host, cmd::ProtoZModem, true);
}

TransferHost::StartResult StartDaxAutoTransfer(TransferHost& host, bool receive) {
  return StartAutomatically(host, cmd::ProtoDax, receive);
}

TransferHost::StartResult StartIteAutoReceive(TransferHost& host) {
  return StartAutomatically(host, cmd::ProtoDax, true, true);
}

}  // namespace corvil::transfer
