#include "comm/connect_sequence.h"

#include "comm/directory_dialog.h"
#include "resources/ids.h"
#include "shell/settings/key_access.h"

namespace corvil::comm {
namespace {

// A macro is started only after a call that was not interrupted: a hang-up
// or a quit during dialing leaves no server to talk to.
void DialAndStartMacro(DirectoryHost& host) {
  const DialResult dialed = host.DialServer();
  if (dialed == DialResult::Stopped || dialed == DialResult::Busy) return;
  const LiveEntry& live = host.Live();
  if (live.modem.call_server && live.exec_macro >= 1 && live.exec_macro <= kMacroCount)
    host.PostCommand(cmd::DefineMacros + live.exec_macro);
}

}  // namespace

void RunConnectSequence(DirectoryHost& host) {
  if (host.KeypadShown()) {
    host.RunCommand(cmd::FunctionKeys);
    settings::WriteFlagKey(host.Live().name, str::KeyFunctionKey, true);
  }
  const int result = RunDirectoryDialog(host);
  host.RunCommand(cmd::MacroBarRefresh);
  if (settings::ReadFlagKey(host.Live().name, str::KeyFunctionKey))
    host.RunCommand(cmd::FunctionKeys);
  if (result == 1) DialAndStartMacro(host);
}

int RunStartupDirectory(DirectoryHost& host) {
  const int result = RunDirectoryDialog(host);
  host.RunCommand(cmd::MacroBarRefresh);
  return result;
}

void StartupCall(DirectoryHost& host) { DialAndStartMacro(host); }

}  // namespace corvil::comm
