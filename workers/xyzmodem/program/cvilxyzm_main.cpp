// cvilxyzm: the worker that runs XModem, YModem and ZModem transfers in both
// directions for the main program.
#include <string>
#include <vector>

#include "transfer/workerlink/transfer_block.h"
#include "workers/common/worker_shell.h"
#include "workers/xyzmodem/program/batched_link.h"
#include "workers/xyzmodem/program/dialog_module.h"
#include "workers/xyzmodem/program/worker_script.h"
#include "workers/xyzmodem/transfer.h"

namespace {

using corvil::worker::WorkerShell;

void Run(WorkerShell& shell) {
  corvil::xyzmodem::TransferParams params;
  params.protocol = shell.params().protocol;
  params.receive = shell.params().receive;
  params.lineSpeed = static_cast<long>(shell.params().speed);
  params.sound = shell.params().sound;
  corvil::xyzmodem::BatchedLink link(shell, corvil::transfer::kTextSize);
  corvil::xyzmodem::runTransfer(link, params);
  link.Flush();
}

}  // namespace

int main(int argc, char** argv) {
  corvil::worker::WorkerTraits traits;
  traits.name = "cvilxyzm";
  traits.className = "CvilTrns";
  traits.logBeforeCommandLine = true;
  traits.readsIteWorkDir = false;
  traits.writesBackWorkDir = true;
  traits.pacesOutput = true;
  traits.xyzMessages = true;
  WorkerShell shell(traits);

  std::vector<corvil::xyzmodem::DialogSteps> steps =
      corvil::xyzmodem::LoadWorkerDialogSteps(traits.name);
  shell.downloadNameDialog = [&](std::string& name) {
    std::string failure;
    const corvil::xyzmodem::DialogModule* dialogs = corvil::xyzmodem::LoadDialogModule(failure);
    const bool named = dialogs != nullptr && dialogs->askDownloadName(
                                                 shell.hostWindow(), name, steps,
                                                 [&] { return shell.cancelRequested(); }, failure);
    if (!failure.empty()) shell.writeLog("\t" + failure + "\r\n");
    return named;
  };
  return shell.Run(corvil::worker::ProgramArguments(argc, argv), Run, Run);
}
