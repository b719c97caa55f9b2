// The names of the Minitel keys as service pages print them, with the
// short forms they use ("SOMM.", "CX/FIN").
#pragma once

#include <string_view>

namespace corvil::terminal {

// The command of the key that `word` names, compared without regard to
// case; 0 when it names none.
int KeyNameCommand(std::string_view word);

}  // namespace corvil::terminal
