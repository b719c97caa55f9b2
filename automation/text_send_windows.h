// The windows of the text sending: dialog 21 "Paramètres d'envoi des
// fichiers texte", the chooser of the file to send (template 27, which takes
// a file dropped on it) and the progress window, dialog 16 "Envoi de texte"
// with its "Arrêter" button.
#pragma once

#include <functional>
#include <string>

#include "automation/page_windows.h"
#include "shell/platform/window_messages.h"
#include "shell/settings/text_send_keys.h"

namespace corvil::automation {

// Dialog 21 over `params`, which change only on OK. True after OK.
bool EditSendParameters(const WindowContext& windows, platform::Hwnd owner,
                        settings::TextSendParams& params);

// The folder and name the chooser starts from, and where it leaves them.
struct TextFileChoice {
  std::string folder;  // native path; empty for the current directory
  std::string name;
};

// The chooser "Fichier à envoyer"; its "&Paramètres..." button runs
// `editParameters` with the chooser as owner. The full name chosen, or empty
// after Annuler.
std::string ChooseTextFile(const WindowContext& windows, TextFileChoice& choice,
                           const std::function<void(platform::Hwnd)>& editParameters);

// Dialog 16: "Arrêter" and the system close call `stop`.
class TextSendWindow {
 public:
  TextSendWindow() = default;
  TextSendWindow(const TextSendWindow&) = delete;
  TextSendWindow& operator=(const TextSendWindow&) = delete;
  ~TextSendWindow() { Close(); }

  // Shown at once, or when the main window is restored if it is an icon.
  void Open(const WindowContext& windows, std::function<void()> stop);
  void Close();
  void MainWindowRestored();

  platform::Hwnd hwnd() const { return hwnd_; }
  bool deferred() const { return deferred_; }

 private:
  void Create();

  const WindowContext* windows_ = nullptr;
  std::function<void()> stop_;
  platform::Hwnd hwnd_ = 0;
  bool deferred_ = false;
};

}  // namespace corvil::automation
