// The progress report of a transfer: "%ld %ld %s" (bytes done, file size,
// file name) in the 32-byte progress area, and the percentage the host shows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvil::transfer {

// The name a worker passes when only the counters changed.
inline constexpr std::string_view kSameName = " ";

// The text for the progress area, at most 31 characters: a name too long is
// shortened in its middle with a "~", keeping its start and its extension.
std::string FormatProgressText(long done, long total, std::string_view name);

struct Progress {
  long done = 0;
  long total = 0;
  std::string name;  // empty when the text carried none, or only blanks
};
// The two counters and what follows them after one blank: a name may hold
// blanks of its own.
Progress ParseProgressText(std::string_view text);

// Per mille of done over total with one decimal: ".0%", "45.6%", "100.0%";
// "?" when either is 0 or less. Done above total counts as total.
std::string PercentText(long done, long total);

}  // namespace corvil::transfer
