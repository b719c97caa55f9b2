// The terminal core in one object: the page and the decoder that feeds it,
// both talking to the outside through one host.
#pragma once

#include "terminal/decoder.h"
#include "terminal/host.h"
#include "terminal/page.h"

namespace corvil::terminal {

struct Terminal {
  explicit Terminal(Host& host, int mode = mode::Videotex40)
      : page(host, mode), decoder(page, host) {}
  Page page;
  Decoder decoder;
};

}  // namespace corvil::terminal
