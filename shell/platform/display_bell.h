// The bell of the display a program without windows runs on (a worker at
// the end of its transfer). It speaks to the X server itself, through the
// client library loaded when the bell first rings, so that such a program
// never loads a window toolkit to be heard.
#pragma once

namespace corvil::platform {

// Rings the bell of the display that $DISPLAY names; nothing with the
// offscreen platform (as a windowed program there hears nothing either) or
// without a display. True when the bell was rung.
bool RingDisplayBell();

}  // namespace corvil::platform
