// The macro bar: modeless dialog 8 "Macros Corvil" with the ten titles of
// the current level as buttons and a scroll bar over the levels 1 to 30.
// A button runs its macro of the current level through the main window's
// command; keys belong to the main window; the bar keeps its place per mode.
#pragma once

#include <string>

#include "shell/platform/window_messages.h"

namespace corvil::automation {

struct WindowContext;

class MacroBarHost {
 public:
  virtual ~MacroBarHost() = default;
  // The current level, 0 for none, and its change by the bar.
  virtual int Level() = 0;
  virtual void SetLevel(int level) = 0;
  virtual bool MacroRunning() = 0;
  // The running macro is asked to stop (the program-wide cancel flag).
  virtual void CancelMacro() = 0;
  // The current directory entry's name, which is also its settings section.
  virtual std::string EntryName() = 0;
  // The settings keys (string numbers) of the bar's place in the current mode.
  virtual void PositionKeys(int* x, int* y) = 0;
  virtual void Beep() = 0;
};

class MacroBar {
 public:
  MacroBar(const WindowContext& context, MacroBarHost& host) : context_(context), host_(host) {}
  MacroBar(const MacroBar&) = delete;
  MacroBar& operator=(const MacroBar&) = delete;
  ~MacroBar() { Destroy(); }

  // Command 420: the bar created, refreshed or removed for the current level;
  // while the main window is minimised its creation is owed.
  void Refresh();
  void MainWindowRestored();
  // Back to the place stored for the current mode.
  void Place();

  platform::Hwnd hwnd() const { return hwnd_; }
  bool deferred() const { return deferred_; }

 private:
  void Create();
  void Destroy();
  void ShowLevel();
  void Scrolled(uint16_t code, int position);
  void StorePosition();
  platform::LResult Proc(platform::Hwnd bar, uint16_t msg, uint16_t wp, uint32_t lp);

  const WindowContext& context_;
  MacroBarHost& host_;
  platform::Hwnd hwnd_ = 0;
  bool deferred_ = false;
  bool placing_ = false;
};

// The level the bar's scroll bar gives for `code` (sb::) from `level`;
// `position` is where the thumb was released.
int ScrolledMacroLevel(int level, uint16_t code, int position);

}  // namespace corvil::automation
