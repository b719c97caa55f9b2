// The part of a stored telephone number that is dialed. A number may carry a
// service code after it ("3615&SNCF", or "3615SNCF"): dialing stops at the
// first '&', or, when there is none, at the first letter.
#pragma once

#include <string>
#include <string_view>

namespace corvil::comm {

// `number` is Windows-1252; accented letters count as letters.
std::string DialingPart(std::string_view number);

}  // namespace corvil::comm
