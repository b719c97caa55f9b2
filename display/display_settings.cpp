#include "display/display_settings.h"

#include <algorithm>
#include <cstdlib>

namespace corvil::display {

FontRequest StoredFont(const FontRequest& request) {
  const auto clamp16 = [](int v) { return std::clamp(v, -32768, 32767); };
  FontRequest r = request;
  r.height = clamp16(std::abs(request.height));
  r.weight = clamp16(request.weight);
  r.face = request.face.substr(0, 31);
  return r;
}

}  // namespace corvil::display
