#include "shell/main/server_call.h"

#include "shell/automate/runner.h"

namespace corvil::shell {

void CallServer(const std::string& number) {
  automate::LogEvent("call server " + number + " not available yet");
}

}  // namespace corvil::shell
