#include "transfer/workerlink/messages.h"

#include "shell/platform/registered_messages.h"

namespace corvil::transfer {

std::string MessageName(std::string_view name) { return "Corvil_" + std::string(name); }

std::uint16_t RegisterTransferMessage(std::string_view name) {
  return platform::RegisterWindowMessage(MessageName(name));
}

MessageNumbers RegisterAllMessages() {
  MessageNumbers m = RegisterWorkerMessages(true);
  m.startJpeg = RegisterTransferMessage("StartJPEG");
  m.getByte = RegisterTransferMessage("GetByte");
  m.stopJpeg = RegisterTransferMessage("StopJPEG");
  m.bitmap = RegisterTransferMessage("Bitmap");
  m.putRow = RegisterTransferMessage("PutRow");
  return m;
}

MessageNumbers RegisterWorkerMessages(bool xyzExtras) {
  MessageNumbers m;
  m.getUploadName = RegisterTransferMessage("GetUploadName");
  m.putString = RegisterTransferMessage("PutString");
  m.setUploadName = RegisterTransferMessage("SetUploadName");
  m.setName = RegisterTransferMessage("SetName");
  m.start = RegisterTransferMessage("Start");
  m.stop = RegisterTransferMessage("Stop");
  m.logFailed = RegisterTransferMessage(kLogFailedName);
  if (xyzExtras) {
    m.getDownloadName = RegisterTransferMessage("GetDownloadName");
    m.putByte = RegisterTransferMessage("PutByte");
    m.setDownloadName = RegisterTransferMessage("SetDownloadName");
  }
  return m;
}

}  // namespace corvil::transfer
