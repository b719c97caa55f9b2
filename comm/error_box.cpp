#include "comm/error_box.h"

#include "resources/ids.h"
#include "shell/platform/message_box.h"
#include "shell/settings/key_access.h"

namespace corvil::comm {

void ShowErrorBox(platform::Hwnd owner, int string_id) {
  platform::MessageBox(owner, settings::StringText(string_id), settings::StringText(str::Program),
                       platform::mb::Ok | platform::mb::IconStop);
}

void ShowAccessDeniedBox(platform::Hwnd owner, const std::string& device, const std::string& group) {
  std::string text = settings::StringText(str::PortAccessDenied);
  for (const std::string* field : {&device, &group, &group}) {
    const size_t at = text.find("%s");
    if (at == std::string::npos) break;
    text.replace(at, 2, *field);
  }
  platform::MessageBox(owner, text, settings::StringText(str::Program),
                       platform::mb::Ok | platform::mb::IconStop);
}

}  // namespace corvil::comm
