// One engine run against one lrzsz peer: the peer's directory, the engine's
// work directory and the link between them, optionally through a relay.
#pragma once

#include <memory>
#include <string>

#include "tests/workers/xyzmodem/peer.h"
#include "tests/workers/xyzmodem/pty_link.h"
#include "tests/workers/xyzmodem/relay.h"
#include "workers/xyzmodem/transfer.h"

namespace corvil::testing {

struct Rig {
  explicit Rig(const std::string& name);

  // Starts `command` in the peer directory; false when the rig did not come up.
  bool start(const std::string& command);
  bool startThrough(const std::string& command, Damage toEngine, Damage toPeer, unsigned seed);
  bool run(int protocol, bool receive, long speed = 115200);
  // The peer ended (bounded wait). The line keeps being read meanwhile, as
  // the host does once the worker is gone, so that a sender blocked on a
  // full line gets to see our cancel.
  bool peerEnded(int ms = 5000);

  std::string peerDir, workDir;
  std::unique_ptr<Peer> peer;
  std::unique_ptr<Relay> relay;
  std::unique_ptr<PtyLink> link;
};

}  // namespace corvil::testing
