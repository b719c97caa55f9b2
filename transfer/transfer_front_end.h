// What the transfer host needs from the main program: its window's caption,
// icon and menus, the progress dialogs, the file chooser, the message boxes
// and a few settings. The main program implements it with its dialogs.
#pragma once

#include <string>

namespace corvil::transfer {

// What the progress dialog shows (controls 301, 303, 305 and 304).
struct ProgressView {
  std::string fileName;
  std::string sizeText;  // "%ld", or "?" when the size is 0
  std::string doneText;  // "%ld"
  std::string percentText;
};

class TransferFrontEnd {
 public:
  virtual ~TransferFrontEnd() = default;

  // The main window.
  virtual std::string Caption() = 0;
  virtual void SetCaption(const std::string& text) = 0;
  virtual bool Iconic() = 0;
  // Restored before the file chooser of a send, made an icon again after it.
  virtual void Restore() = 0;
  virtual void Minimize() = 0;
  // Above every other window while a transfer runs minimised.
  virtual void SetTopmost(bool on) = 0;
  // The icon shows the percentage: repaint it now.
  virtual void RepaintIcon() = 0;
  // The busy lock: gray the commands 301, 108, 111, 113, 330, 320, 321, 322,
  // 323, 325 and 319, or enable them again.
  virtual void SetBusy(bool busy) = 0;

  // Progress dialog 17 (receiving) or 18 (sending), its caption prefixed
  // with the protocol's name.
  virtual void OpenProgressDialog(int templateId, int protocol) = 0;
  virtual void CloseProgressDialog() = 0;
  virtual void ShowProgress(const ProgressView& view) = 0;

  // The file to send, from the "Fichier à envoyer" chooser starting in
  // `directory`; false when the user cancelled.
  virtual bool ChooseUploadFile(std::string& directory, std::string& name) = 0;
  // String 128 "Impossible d'ouvrir le fichier" in a stop box.
  virtual void CannotOpenFile() = 0;
  // String 998: a worker program is missing or cannot start. The main
  // program ends after it.
  virtual void WorkerMissing() = 0;

  // What the start parameters tell a worker besides the port's speed and
  // byte size: the modem type (501 to 504), the sound effects, and the name
  // of the current directory entry (the default section's name when none).
  virtual int ModemType() = 0;
  virtual bool SoundOn() = 0;
  virtual std::string EntryName() = 0;

  // A string of the resource library (129 "Réception de ", 130 "Emission de ").
  virtual std::string Text(int stringId) = 0;

  // The program-wide cancel flag of the long operations.
  virtual void SetCancelFlag(bool on) = 0;
  // While a capture replay runs, nothing is written to the port for a worker.
  virtual bool Replaying() = 0;

  // The worker cannot write the transfer log: the progress dialog says so
  // on its notice line (string 997), and the automation log too. Once per
  // transfer; the transfer goes on.
  virtual void LogUnwritable() = 0;

  // The worker died during its transfer (killed, crashed): once the rest of
  // its stream has been dropped, the user is told (string 996).
  virtual void WorkerEndedAbnormally() = 0;

  // The ITE interface: its progress bar, and the end of a transfer it started.
  virtual void IteProgress(long done, long size) = 0;
  virtual void IteTransferEnded() = 0;
};

}  // namespace corvil::transfer
