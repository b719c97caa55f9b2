// What a Minitel used as a modem is sent to release the line: back to the
// Videotex mode first when the Unix mode had put it in its 80-column mode,
// then PRO1 g (line released), and for a Minitel 2 also ESC 9 W. Both the
// hang-up command and the close at exit send it.
#pragma once

#include <string>

namespace corvil::comm {

// Empty for the modem types that are not a Minitel.
std::string MinitelLeaveSequence(int modem_type, int screen_mode);

}  // namespace corvil::comm
