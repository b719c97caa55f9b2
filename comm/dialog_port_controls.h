// The directory dialog's port group as the serial port fills and reads it,
// over the dialog's drop lists. The port box shows what each COMn stands
// for: the port code adds "COM3", the box shows "COM3 — telnet:host:23".
#pragma once

#include "comm/port_host.h"
#include "shell/platform/port_names.h"
#include "shell/platform/window_messages.h"

namespace corvil::comm {

class DialogPortControls : public PortControls {
 public:
  explicit DialogPortControls(platform::Hwnd dialog) : dialog_(dialog) {}

  void ClearList(int control) override;
  void AddItem(int control, std::string_view text) override;
  void SelectItem(int control, int index) override;
  int SelectedItem(int control) override;

  // The dialog, as the owner of the port's error boxes.
  platform::Hwnd hwnd() const { return dialog_; }

 private:
  platform::Hwnd dialog_;
  platform::PortTable ports_;  // read when the port box is filled again
};

// The window that owns an error box of the port: the directory dialog when
// `controls` is one, else 0.
platform::Hwnd OwnerOf(const PortControls* controls);

}  // namespace corvil::comm
