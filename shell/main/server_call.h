// The automatic call of the current server at start-up. The dialing
// sequence is not part of the program yet: the call is written to the
// automation log and nothing is dialled.
#pragma once

#include <string>

namespace corvil::shell {

void CallServer(const std::string& number);

}  // namespace corvil::shell
