// cvilxyzm: the worker that sends and receives with XModem, YModem and
// ZModem. It opens its log before it reads its command line, stores the work
// directory it had to fall back on, paces its output by the port's queue and
// sends single bytes with Corvil_PutByte.
#include "workers/common/worker_shell.h"
#include "workers/xyzmodem/transfer.h"

namespace {

void Run(corvil::worker::WorkerShell& s) {
  corvil::xyzmodem::TransferParams p;
  p.protocol = s.params().protocol;
  p.receive = s.params().receive;
  p.lineSpeed = static_cast<long>(s.params().speed);
  p.sound = s.params().sound;
  corvil::xyzmodem::runTransfer(s, p);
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
  corvil::worker::WorkerShell shell(traits);
  return shell.Run(corvil::worker::ProgramArguments(argc, argv), Run, Run);
}
