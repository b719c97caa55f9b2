#include "shell/main/main_loop.h"

#include "shell/main/port_primitives.h"
#include "shell/main/program.h"
#include "shell/main/window_proc.h"

namespace corvil::shell {

void MainLoopStep() {
  Program& p = P();
  if (MessageStep() == 0 && !p.quitting && ReadPort() > 0) PostReceivedData();
}

void MainLoop() {
  while (!P().quitting) MainLoopStep();
}

}  // namespace corvil::shell
