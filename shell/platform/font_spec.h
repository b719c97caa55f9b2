// A font as the programs ask for one.
#pragma once

#include <string>

namespace corvil::platform {

struct FontSpec {
  std::string face;  // Windows-1252; "Symbol" maps the text through the Symbol encoding
  int height = 0;    // character height in pixels; 0: use `points`
  int points = 8;
  int weight = 400;  // 400 normal, 700 bold
  bool italic = false;
  bool operator==(const FontSpec&) const = default;
};

}  // namespace corvil::platform
