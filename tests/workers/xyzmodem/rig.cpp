#include "tests/workers/xyzmodem/rig.h"

#include <filesystem>

namespace corvil::testing {

Rig::Rig(const std::string& name) {
  std::string base = freshDir(name);
  peerDir = base + "/peer";
  workDir = base + "/work";
  std::filesystem::create_directories(peerDir);
  std::filesystem::create_directories(workDir);
}

bool Rig::start(const std::string& command) {
  peer = std::make_unique<Peer>(peerDir, command);
  if (!peer->waitReady()) return false;
  int fd = PtyLink::openRaw(peer->ptyPath());
  if (fd < 0) return false;
  link = std::make_unique<PtyLink>(fd);
  link->workDir = workDir;
  return true;
}

bool Rig::startThrough(const std::string& command, Damage toEngine, Damage toPeer, unsigned seed) {
  peer = std::make_unique<Peer>(peerDir, command);
  if (!peer->waitReady()) return false;
  relay = std::make_unique<Relay>(peer->ptyPath(), toEngine, toPeer, seed);
  if (!relay->ok()) return false;
  link = std::make_unique<PtyLink>(relay->takeEngineFd());
  link->workDir = workDir;
  return true;
}

bool Rig::peerEnded(int ms) {
  for (int waited = 0; waited < ms; waited += 5) {
    if (peer->waitExit(5)) return true;
    while (link && link->pollLinkByte() >= 0) {
    }
  }
  return peer->waitExit(0);
}

bool Rig::run(int protocol, bool receive, long speed) {
  xyzmodem::TransferParams p;
  p.protocol = protocol;
  p.receive = receive;
  p.lineSpeed = speed;
  p.sound = true;
  return xyzmodem::runTransfer(*link, p);
}

}  // namespace corvil::testing
