#include "shell/main/main_loop.h"

#include "shell/main/port_primitives.h"
#include "shell/main/program.h"

namespace corvil::shell {

void MainLoopStep() {
  Program& p = P();
  if (MessageStep() == 0 && !p.quitting) {
    if (ReadPort() > 0)
      platform::PostMessage(p.window, platform::wm::User, static_cast<uint16_t>(BytesAvailable()),
                            0);
  }
}

void MainLoop() {
  while (!P().quitting) MainLoopStep();
}

}  // namespace corvil::shell
