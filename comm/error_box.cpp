#include "comm/error_box.h"

#include "resources/ids.h"
#include "shell/platform/message_box.h"
#include "shell/settings/key_access.h"

namespace corvil::comm {

void ShowErrorBox(platform::Hwnd owner, int string_id) {
  platform::MessageBox(owner, settings::StringText(string_id), settings::StringText(str::Program),
                       platform::mb::Ok | platform::mb::IconStop);
}

}  // namespace corvil::comm
