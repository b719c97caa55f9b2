/*
 * Formats the current local time as one line of text.
 */
#include "workers/engine/log_time.h"

#include <ctime>

namespace corvil::worker {

std::string LogTimeNow() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  // Copied at once because localtime returns storage shared between calls.
  if (const std::tm* local = std::localtime(&t)) tm = *local;
  char buf[32];
  // The ctime layout: "Wed Jun 30 21:49:08 1993".
  std::strftime(buf, sizeof buf, "%a %b %e %H:%M:%S %Y", &tm);
  return buf;
}

}  // namespace corvil::worker
