// cvilothr: the worker that receives a file with the simple line protocol.
// It only receives; started to send, it ends at once.
#include "workers/common/worker_shell.h"
#include "workers/lineproto/line_receive.h"

int main(int argc, char** argv) {
  corvil::worker::WorkerTraits traits;
  traits.name = "cvilothr";
  traits.className = "CvilOthr";
  traits.textParameter = true;
  corvil::worker::WorkerShell shell(traits);
  return shell.Run(
      corvil::worker::ProgramArguments(argc, argv),
      [](corvil::worker::WorkerShell& s) { corvil::lineproto::ReceiveFile(s); },
      [](corvil::worker::WorkerShell&) {});
}
