// worker_probe: a transfer worker on the real shell whose "protocol" is a
// small scenario named by the text parameter of Corvil_Start. It writes what
// the link primitives gave into CORVIL.LOG, where the tests read it.
#include <cstdio>
#include <string>

#include "workers/common/worker_shell.h"

using corvil::worker::WorkerShell;

namespace {

void Log(WorkerShell& s, const std::string& text) { s.writeLog(text + "\r\n"); }

void Run(WorkerShell& s) {
  const std::string scenario = s.params().entryName;
  if (scenario == "timeout") {
    const uint32_t t0 = s.milliseconds();
    const int b = s.getLinkByte(3);
    Log(s, "timeout " + std::to_string(b) + " " + std::to_string(s.milliseconds() - t0));
  } else if (scenario == "no-tick") {
    const uint32_t t0 = s.milliseconds();
    const int b = s.getLinkByte(2);
    Log(s, "no-tick " + std::to_string(b) + " " + std::to_string(s.milliseconds() - t0));
  } else if (scenario == "abort-byte") {
    while (!s.aborted()) s.pauseTenths(0);
    const int first = s.getLinkByte(0);
    const int second = s.getLinkByte(0);
    Log(s, "abort-byte " + std::to_string(first) + " " + std::to_string(second));
  } else if (scenario == "bytes") {
    std::string got;
    for (int i = 0; i < 3; ++i) got += std::to_string(s.getLinkByte(10)) + " ";
    Log(s, "bytes " + got);
  } else if (scenario == "upload") {
    std::string dir, name;
    const bool ok = s.askUploadName(dir, name);
    Log(s, "upload " + std::to_string(ok) + " " + dir + "|" + name);
  } else if (scenario == "progress") {
    s.reportProgress(5, 10, "A_RATHER_LONG_NAME_FOR_THE_AREA.ARC");
    s.reportProgress(6, 10, " ");
    Log(s, "progress");
  } else if (scenario == "send") {
    const std::string text = "probe says hi";
    s.sendBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    s.sendByte('!');
    Log(s, "send");
  } else if (scenario == "params") {
    char line[96];
    std::snprintf(line, sizeof line, "params %d %d %u %d %d %d", s.params().protocol,
                  s.params().receive, s.params().speed, s.params().modemType, s.params().eightBit,
                  s.params().sound);
    Log(s, line + std::string(" ") + s.workDirectory() + " " + s.iteWorkDirectory());
  }
}

}  // namespace

int main(int argc, char** argv) {
  corvil::worker::WorkerTraits traits;
  traits.name = "worker_probe";
  traits.className = "CvilOthr";
  traits.textParameter = true;
  WorkerShell shell(traits);
  return shell.Run(corvil::worker::ProgramArguments(argc, argv), Run, Run);
}
