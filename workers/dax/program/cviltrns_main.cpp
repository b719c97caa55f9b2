// cviltrns: the worker that runs DAX transfers in both directions for the
// main program.
#include "workers/common/worker_shell.h"
#include "workers/dax/transfer.h"

namespace {

// Hands the shell one action for receiving and one for sending, and returns the result of Run as
// the exit code. The shell's parameters are read inside each action, when it is called, and not
// while the shell is being set up.
corvil::dax::DaxParams Params(const corvil::worker::WorkerShell& shell) {
  corvil::dax::DaxParams p;
  p.speed = static_cast<long>(shell.params().speed);
  p.modemType = shell.params().modemType;
  p.eightBit = shell.params().eightBit;
  p.sound = shell.params().sound;
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  corvil::worker::WorkerTraits traits;
  traits.name = "cviltrns";
  traits.className = "CvilTrns";
  corvil::worker::WorkerShell shell(traits);
  return shell.Run(
      corvil::worker::ProgramArguments(argc, argv),
      [](corvil::worker::WorkerShell& s) { corvil::dax::ReceiveFile(s, Params(s)); },
      [](corvil::worker::WorkerShell& s) { corvil::dax::SendFile(s, Params(s)); });
}
