#include "shell/platform/platform_state.h"

#include "shell/platform/menu_impl.h"
#include "shell/platform/window_table.h"

namespace corvil::platform {

PlatformState::PlatformState() = default;
PlatformState::~PlatformState() = default;

PlatformState& State() {
  static PlatformState state;
  return state;
}

}  // namespace corvil::platform
