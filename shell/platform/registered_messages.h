// Registered message numbers. Every program computes the number of a name by
// the same fixed rule, so no program has to ask another: the same name gives
// the same number everywhere, with names compared without regard to case.
#pragma once

#include <cstdint>
#include <string_view>

namespace corvil::platform {

// A number in 0xC000-0xFFFF for `name`; 0 for an empty name.
uint16_t RegisterWindowMessage(std::string_view name);

}  // namespace corvil::platform
