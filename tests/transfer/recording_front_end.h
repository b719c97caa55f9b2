// A front end that records what the transfer host asked of the main window,
// as the main program's window and dialogs would show it.
#pragma once

#include <string>
#include <vector>

#include "transfer/transfer_front_end.h"

namespace corvil::testing {

class RecordingFrontEnd : public transfer::TransferFrontEnd {
 public:
  std::string Caption() override { return caption; }
  void SetCaption(const std::string& text) override { caption = text; }
  bool Iconic() override { return iconic; }
  void Restore() override { iconic = false; }
  void Minimize() override { iconic = true; }
  void SetTopmost(bool on) override { topmost = on; }
  void RepaintIcon() override { ++iconRepaints; }
  void SetBusy(bool on) override { busy = on; }
  void OpenProgressDialog(int templateId, int protocol) override {
    dialog = templateId;
    dialogProtocol = protocol;
  }
  void CloseProgressDialog() override { dialog = 0; }
  void ShowProgress(const transfer::ProgressView& v) override { shown.push_back(v); }
  bool ChooseUploadFile(std::string& directory, std::string& name) override {
    if (chosenName.empty()) return false;
    directory = chosenDir;
    name = chosenName;
    return true;
  }
  void CannotOpenFile() override { ++cannotOpen; }
  void WorkerMissing() override { ++workerMissing; }
  int ModemType() override { return 501; }
  bool SoundOn() override { return sound; }
  std::string EntryName() override { return entry; }
  std::string Text(int id) override {
    if (id == 129)
      return "R\xE9"
             "ception de ";
    if (id == 130) return "Emission de ";
    return "";
  }
  void SetCancelFlag(bool on) override { cancel = on; }
  bool Replaying() override { return replaying; }
  void IteProgress(long done, long size) override { ite.push_back({done, size}); }
  void IteTransferEnded() override { ++iteEnded; }
  void LogUnwritable() override { ++logUnwritable; }
  void WorkerEndedAbnormally() override { ++workerDied; }

  std::string caption = "Corvil";
  bool iconic = false;
  bool topmost = false;
  int iconRepaints = 0;
  bool busy = false;
  int dialog = 0;
  int dialogProtocol = 0;
  std::vector<transfer::ProgressView> shown;
  std::string chosenDir, chosenName;
  int cannotOpen = 0;
  int workerMissing = 0;
  std::string entry =
      "D\xE9"
      "faut";
  bool cancel = false;
  bool replaying = false;
  bool sound = false;  // the "Effets sonores" toggle
  std::vector<std::pair<long, long>> ite;
  int iteEnded = 0;
  int logUnwritable = 0;
  int workerDied = 0;
};

}  // namespace corvil::testing
