// The main window as the display sees it.
#pragma once

#include "display/display_window.h"

namespace corvil::shell {

class MainDisplay : public display::DisplayWindow {
 public:
  bool HasFocus() const override;
  void SetClientSize(QSize size) override;
  void SetClientLimits(QSize minimum, QSize maximum) override;
  void SetCaption(const std::string& caption) override;
  void PlaceToolWindows() override;
  void SetKeyReminder(display::KeyReminder popup) override;
  bool KeypadOpen() const override;
  void RunCommand(int command) override;
  std::string EntryName() const override;
  std::string Text(int id) const override;
  void StoreVideotexSize(int size) override;
  void StoreFont(int mode, const display::FontRequest& font) override;
  void KeepKeypadOn() override;
};

}  // namespace corvil::shell
