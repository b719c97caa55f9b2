#include "comm/dialog_port_controls.h"

#include <string>

#include "comm/port_mapping.h"
#include "resources/ids.h"
#include "shell/platform/dialog.h"

namespace corvil::comm {

void DialogPortControls::ClearList(int control) {
  if (control == ctl::directory::Port) ports_ = platform::ReadPortTable();
  platform::ListResetContent(dialog_, control);
}

void DialogPortControls::AddItem(int control, std::string_view text) {
  if (control == ctl::directory::Port) {
    const int number = platform::ParsePortName(std::string(text));
    if (number > 0) {
      platform::ListInsertString(dialog_, control, -1, PortItemText(number, TargetOf(ports_, number)));
      return;
    }
  }
  platform::ListInsertString(dialog_, control, -1, text);
}

void DialogPortControls::SelectItem(int control, int index) {
  platform::ListSetCurSel(dialog_, control, index);
}

int DialogPortControls::SelectedItem(int control) {
  return platform::ListGetCurSel(dialog_, control);
}

platform::Hwnd OwnerOf(const PortControls* controls) {
  const auto* d = dynamic_cast<const DialogPortControls*>(controls);
  return d ? d->hwnd() : 0;
}

}  // namespace corvil::comm
