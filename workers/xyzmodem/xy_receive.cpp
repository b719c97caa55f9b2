// Receiving by XModem (one file, named by the user) and YModem (a batch,
// named in block 0).
#include <algorithm>

#include "workers/xyzmodem/file_io.h"
#include "workers/xyzmodem/local_name.h"
#include "workers/xyzmodem/session.h"
#include "workers/xyzmodem/xblock.h"

namespace corvil::xyzmodem {
namespace {

using namespace x;

enum class Got { Block, Eot, Failed };

// One block, at most 5 attempts; every failed attempt is logged, the line is
// let fall quiet and the sender asked again.
Got receiveBlock(Session& s, bool crc, int wait, bool first, Block& block) {
  Channel& ch = s.ch;
  for (int attempt = 0; attempt < 5; ++attempt) {
    ReadResult r = readBlock(ch, wait, crc, block);
    switch (r.status) {
      case Read::Ok:
        return Got::Block;
      case Read::Eot:
        return Got::Eot;
      case Read::Cancelled:
        ch.log("\tSender CANcelled\r\n");
        return Got::Failed;
      case Read::Aborted:
        return Got::Failed;
      case Read::BadHeader:
        ch.log("\tGot 0%o sector header\r\n", r.a);
        break;
      case Read::Garbled:
        ch.log("\tSector number garbled 0%o 0%o\r\n", r.a, r.b);
        break;
      case Read::BadCrc:
        ch.log("\tCRC=0%o\r\n", r.a);
        break;
      case Read::BadChecksum:
        ch.log("\tChecksum Error\r\n");
        break;
      case Read::Timeout:
        break;
    }
    ch.purge(1);
    if (ch.aborted()) return Got::Failed;
    ch.put(first && crc ? 'C' : NAK);
    wait = 40;
  }
  return Got::Failed;
}

long bytesPerSecond(Session& s, long bytes, std::uint32_t startMs) {
  long seconds = static_cast<long>((s.ch.now() - startMs) / 1000);
  return bytes / std::max(1L, seconds);
}

// The data blocks of one file, up to its EOT. `size` < 0: write whole blocks.
bool receiveBlocks(Session& s, ReceivedFile& file, bool crc, long size, std::time_t date) {
  Channel& ch = s.ch;
  const std::uint32_t start = ch.now();
  long received = 0;
  std::uint8_t expected = 1;
  long count = 1;
  Block block;
  ch.put(crc ? 'C' : NAK);
  for (;;) {
    int wait = count % 128 == 0 ? 130 : 50;
    Got got = receiveBlock(s, crc, wait, count == 1, block);
    if (got == Got::Failed) return false;
    if (got == Got::Eot) {
      file.setDate(date);
      bool ok = file.close();
      ch.log("\tEnd of file (%ld ch/sec)\r\n", bytesPerSecond(s, received, start));
      ch.put(ACK);
      ch.flush();
      if (!ok) ch.log("\tWrite error\r\n");
      return ok;
    }
    if (block.number == expected) {
      std::size_t n = block.data.size();
      if (size >= 0)
        n = static_cast<std::size_t>(std::clamp(size - file.position(), 0L, static_cast<long>(n)));
      if (!file.write(block.data.data(), n)) {
        ch.log("\tWrite error\r\n");
        return false;
      }
      received += static_cast<long>(block.data.size());
      ch.put(ACK);
      ++expected;
      ++count;
      ch.link().reportProgress(file.position(), std::max(size, 0L), " ");
    } else if (block.number == static_cast<std::uint8_t>(expected - 1)) {
      ch.log("\tReceived dup Sector\r\n");
      ch.put(ACK);
    } else {
      ch.log("\tSync Error\r\n");
      return false;
    }
  }
}

}  // namespace

bool receiveXModem(Session& s) {
  Channel& ch = s.ch;
  std::string typed;
  if (!ch.link().askDownloadName(typed) || typed.empty()) return false;
  std::string local = localFileName(typed);
  std::string path = joinPath(s.workDir, local);
  ch.log("Receiving file %s\r\n", printableName(typed).c_str());
  ch.log("\tSize : %ld\r\n", 0L);
  ch.log("\tFull path name : %s\r\n", path.c_str());
  ReceivedFile file;
  if (!file.create(path)) {
    ch.log("\tOpen error\r\n");
    return false;
  }
  ch.link().reportProgress(0, 0, typed);
  return receiveBlocks(s, file, s.params.protocol != 320, -1, 0);
}

bool receiveYModemBatch(Session& s) {
  Channel& ch = s.ch;
  Block block;
  for (int eots = 0;;) {
    ch.drain();
    ch.put('C');
    Got got = receiveBlock(s, true, 100, true, block);
    if (got == Got::Eot) {
      // Our ACK of the last file's EOT went astray: the sender repeats it.
      ch.log("\tPathname fetch returned %d\r\n", -10);
      ch.put(ACK);
      ch.get(1);
      if (++eots >= 10) return false;
      continue;
    }
    if (got == Got::Failed) return false;
    if (block.number != 0) {
      ch.log("\tSync Error\r\n");
      return false;
    }
    ch.put(ACK);
    FileInfo info = parseFileInfo(block.data.data(), block.data.size());
    if (info.name.empty()) {
      ch.flush();
      return true;
    }
    Incoming in = describeIncoming(s, info);
    ReceivedFile file;
    if (!file.create(in.path)) {
      ch.log("\tOpen error\r\n");
      return false;
    }
    ch.link().reportProgress(0, info.size, in.localName);
    if (!receiveBlocks(s, file, true, info.hasSize ? info.size : -1, info.date)) {
      file.setDate(info.date);
      return false;
    }
    eots = 0;
  }
}

}  // namespace corvil::xyzmodem
