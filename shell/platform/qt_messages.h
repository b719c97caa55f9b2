// Qt's own diagnostics (platform plugin notes, missing runtime folders) say
// nothing a user can act on, so an ordinary run keeps them off the terminal.
#pragma once

namespace corvil::platform {

// The environment variable that lets them through again.
inline constexpr const char kQtMessagesVariable[] = "CORVIL_DEBUG";

// From now on Qt's debug, info and warning messages are dropped unless
// CORVIL_DEBUG is set to something other than 0; critical and fatal messages
// are always written. Call before the application object is made.
void QuietQtMessages();

}  // namespace corvil::platform
