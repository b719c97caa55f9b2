#include "shell/main/transfer_start.h"

#include <string>

#include "shell/automate/runner.h"
#include "shell/main/page_wiring.h"
#include "shell/main/program.h"
#include "shell/main/transfer_wiring.h"
#include "shell/platform/registered_messages.h"

namespace corvil::shell {

void StartAutoTransfer(AutoStart start) {
  Program& p = P();
  if (shell::TransferRunning() || p.jpeg_running) return;
  if (p.pages) p.pages->keeper.BeforeAutomaticTransfer();
  automate::LogEvent(std::string("auto-start: ") + AutoStartName(start));
  if (start == AutoStart::DaxDownload || start == AutoStart::DaxUpload)
    StartDaxFromSignature(start == AutoStart::DaxDownload);
  else if (start == AutoStart::IteDownload)
    StartIteFromSignature();
}

void CancelTransfer() { CancelRunningTransfer(); }

void StopWorker() {
  Program& p = P();
  p.queue->PostMessage(p.worker, platform::RegisterWindowMessage("Corvil_Stop"), 0, 0);
  p.queue->PostMessage(p.worker, platform::RegisterWindowMessage("Corvil_StopJPEG"), 0, 0);
}

}  // namespace corvil::shell
