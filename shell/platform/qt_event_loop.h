// The waits of a Qt program go through Qt's event loop: this part is linked
// into every program that makes a Qt application object, and installs itself
// as the program's foreign loop (event_wait.h) when that object is made.
#pragma once

// Named to the linker by the programs' build so that this part is always
// linked in, although nothing calls it.
extern "C" void corvil_qt_event_loop();
