// The frame shared by every variant: the log's first and last lines, the
// upload's file, the end beep and the cancel sequence after a failure.
#include "workers/xyzmodem/transfer.h"

#include "workers/xyzmodem/file_io.h"
#include "workers/xyzmodem/local_name.h"
#include "workers/xyzmodem/session.h"
#include "workers/xyzmodem/xblock.h"

namespace corvil::xyzmodem {

const char* protocolName(int protocol) {
  switch (protocol) {
    case 320:
    case 321:
    case 322:
      return "XModem";
    case 323:
    case 324:
      return "YModem";
    case 325:
      return "ZModem";
    default:
      return nullptr;
  }
}

void sendCancelSequence(Channel& ch) {
  for (int i = 0; i < 10; ++i) ch.put(x::CAN);
  for (int i = 0; i < 10; ++i) ch.put(x::BS);
  ch.flush();
}

Incoming describeIncoming(Session& s, const FileInfo& info) {
  Channel& ch = s.ch;
  Incoming in;
  in.localName = localFileName(info.hasText ? info.name : bareName(info.name));
  if (s.written.count(in.localName)) {
    std::string first = in.localName;
    for (int k = 1; k < 1000 && (s.written.count(in.localName) ||
                                 existingLength(joinPath(s.workDir, in.localName)) >= 0);
         ++k)
      in.localName = numberedName(first, k);
  }
  s.written.insert(in.localName);
  in.path = joinPath(s.workDir, in.localName);
  ch.log("Receiving file %s\r\n", printableName(info.name).c_str());
  ch.log("\tSize : %ld\r\n", info.size);
  if (info.date) ch.log("\tDate : %s\r\n", timeText(info.date).c_str());
  ch.log("\tFull path name : %s\r\n", in.path.c_str());
  in.existing = existingLength(in.path);
  if (in.existing >= 0) {
    ch.log("\tFile exists\r\n");
    ch.log("\tCurrent size : %ld\r\n", in.existing);
  }
  return in;
}

namespace {

enum class Upload { NoName, Done, Failed };

Upload upload(Session& s, const char* name) {
  Channel& ch = s.ch;
  std::string directory, file;
  if (!ch.link().askUploadName(directory, file) || file.empty()) return Upload::NoName;
  ch.log("Upload %s started at %s\r\n", name, timeNow().c_str());
  SentFile sent;
  if (!sent.open(joinPath(directory, file))) {
    ch.log("\tOpen error\r\n");
    return Upload::Failed;
  }
  ch.link().reportProgress(0, sent.size(), file);
  bool ok = s.params.protocol == 325 ? sendZModem(s, sent, file) : sendXYModem(s, sent, file);
  return ok ? Upload::Done : Upload::Failed;
}

}  // namespace

bool runTransfer(worker::EngineLink& link, const TransferParams& params) {
  const char* name = protocolName(params.protocol);
  if (!name) return false;
  Channel ch(link);
  Session s{ch, params, link.workDirectory(), {}};
  bool ok;
  if (params.receive) {
    ch.log("Download %s started at %s\r\n", name, timeNow().c_str());
    if (params.protocol == 325)
      ok = receiveZModem(s);
    else if (params.protocol >= 323)
      ok = receiveYModemBatch(s);
    else
      ok = receiveXModem(s);
  } else {
    Upload result = upload(s, name);
    if (result == Upload::NoName) return false;  // no file chosen: nothing happens
    ok = result == Upload::Done;
  }
  if (ok) {
    ch.log("Normally terminated at %s\r\n", timeNow().c_str());
    if (params.sound) link.beep(worker::Beep::Asterisk);
  } else {
    ch.log("Abnormally terminated at %s\r\n", timeNow().c_str());
    if (params.sound) link.beep(worker::Beep::Hand);
    sendCancelSequence(ch);
  }
  return ok;
}

}  // namespace corvil::xyzmodem
