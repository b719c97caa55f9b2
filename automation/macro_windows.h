// The macro engine's windows: the progress window (modeless dialog 14
// "Exécution de macro", whose "Annuler" sets the cancel flag) and the
// parameter and password prompts (modal dialogs 3 and 12).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "shell/platform/window_messages.h"

namespace corvil::automation {

struct WindowContext;

class MacroProgressWindow {
 public:
  MacroProgressWindow() = default;
  MacroProgressWindow(const MacroProgressWindow&) = delete;
  MacroProgressWindow& operator=(const MacroProgressWindow&) = delete;
  ~MacroProgressWindow() { Close(); }

  // `cancel` is what "Annuler" does.
  void Attach(const WindowContext& context, std::function<void()> cancel);
  // Shows `status`; with `create`, a window that does not exist yet is
  // created, or owed while the main window is minimised.
  void Show(const std::string& status, bool create);
  // The main window came back from its icon: an owed window opens now when
  // there is something to say.
  void MainWindowRestored();
  // The macro has ended.
  void Close();

  platform::Hwnd hwnd() const { return hwnd_; }
  bool deferred() const { return deferred_; }

 private:
  void Create();

  const WindowContext* context_ = nullptr;
  std::function<void()> cancel_;
  std::string status_;
  platform::Hwnd hwnd_ = 0;
  bool deferred_ = false;
};

// Dialog 3, captioned with `caption`, with `prompt` in place of its label
// "Paramètre :" when one is given. False for "Annuler"; otherwise `answer`
// holds the text typed (at most 32 characters).
bool AskMacroParameter(const WindowContext& context, const std::string& caption,
                       const std::optional<std::string>& prompt, std::string* answer);
// Dialog 12, whose field hides what is typed; the field is emptied before
// the dialog goes.
bool AskMacroPassword(const WindowContext& context, std::string* answer);

}  // namespace corvil::automation
