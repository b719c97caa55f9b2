/*
 * Thins out progress reports: those named " " pass at most once every kEveryMs, and the latest one
 * held back waits for Flush.
 */
#include "workers/dax/progress.h"

namespace corvil::dax {

void Progress::Report(long done, long total, const std::string& name) {
  const std::uint32_t now = link_.milliseconds();
  if (name != " " || !reported_ || now - last_ >= kEveryMs) {
    // A report that passes replaces the one held, which is now out of date.
    held_ = false;
    reported_ = true;
    last_ = now;
    link_.reportProgress(done, total, name);
    return;
  }
  held_ = true;
  done_ = done;
  total_ = total;
}

void Progress::Flush() {
  if (!held_) return;
  held_ = false;
  last_ = link_.milliseconds();
  link_.reportProgress(done_, total_, " ");
}

}  // namespace corvil::dax
