// A main window without a screen: it keeps what it is told (client size,
// caption, key-reminder menu, the settings the display changed) so that
// corvil-render and headless runs can draw the page exactly as the window
// would.
#pragma once

#include <map>
#include <string>

#include "display/display_window.h"
#include "resources/ids.h"

namespace corvil::display {

class HeadlessWindow : public DisplayWindow {
 public:
  bool HasFocus() const override { return focus; }
  void SetClientSize(QSize size) override { client_size = size; }
  void SetClientLimits(QSize minimum, QSize maximum) override {
    client_minimum = minimum;
    client_maximum = maximum;
  }
  void SetCaption(const std::string& text) override { caption = text; }
  void PlaceToolWindows() override { ++tool_placements; }
  void SetKeyReminder(KeyReminder popup) override { key_reminder = popup; }
  bool KeypadOpen() const override { return keypad_open; }
  void RunCommand(int command) override {
    ++commands[command];
    if (command == cmd::FunctionKeys) keypad_open = !keypad_open;
  }
  std::string EntryName() const override { return entry_name; }
  std::string Text(int id) const override {
    const auto it = texts.find(id);
    return it == texts.end() ? std::string() : it->second;
  }
  void StoreVideotexSize(int size) override { stored.videotex_size = size; }
  void StoreFont(int mode, const FontRequest& font) override { stored.FontOf(mode) = font; }
  void KeepKeypadOn() override { ++keypad_kept_on; }

  bool focus = false;
  bool keypad_open = false;
  QSize client_size, client_minimum, client_maximum;
  std::string caption;
  int tool_placements = 0;
  KeyReminder key_reminder = KeyReminder::Videotex;
  std::map<int, int> commands;
  std::string entry_name;
  std::map<int, std::string> texts;
  DisplaySettings stored;  // what the display asked to keep
  int keypad_kept_on = 0;
};

}  // namespace corvil::display
