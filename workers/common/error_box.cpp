#include "workers/common/error_box.h"

#include <cstdio>

namespace corvil::worker {

void ShowErrorBox(const std::string& program, const std::string& text, WorkerLog& log) {
  log.Write("\t" + text + "\r\n");
  std::fprintf(stderr, "%s: %s\n", program.c_str(), text.c_str());
}

}  // namespace corvil::worker
