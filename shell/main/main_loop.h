// The main loop: one message at a time and, after each timer tick or port
// notification, the port read into the ring.
#pragma once

namespace corvil::shell {

// One turn of the loop.
void MainLoopStep();
// Until the quit message.
void MainLoop();

}  // namespace corvil::shell
