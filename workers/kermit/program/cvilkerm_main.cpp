// cvilkerm: the worker that runs Kermit transfers in both directions for the
// main program, with the parameters of the current directory entry.
#include "workers/common/worker_shell.h"
#include "workers/kermit/program/stored_parameters.h"
#include "workers/kermit/transfer.h"

namespace {

using corvil::worker::WorkerShell;

void Run(WorkerShell& shell) {
  // Read at every transfer: the dialog may have changed them meanwhile.
  const corvil::kermit::StoredParameters stored =
      corvil::kermit::ReadStoredParameters(shell.params().entryName);
  corvil::kermit::TransferParams params;
  params.receive = shell.params().receive;
  params.eightBitLine = shell.params().eightBit;
  params.sendSet = stored.send;
  params.receiveSet = stored.receive;
  corvil::kermit::RunTransfer(shell, params);
}

}  // namespace

int main(int argc, char** argv) {
  corvil::worker::WorkerTraits traits;
  traits.name = "cvilkerm";
  traits.className = "CvilKerm";
  traits.textParameter = true;
  WorkerShell shell(traits);
  return shell.Run(corvil::worker::ProgramArguments(argc, argv), Run, Run);
}
