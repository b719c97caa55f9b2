#include "comm/error_box.h"

#include <initializer_list>

#include "resources/ids.h"
#include "shell/platform/message_box.h"
#include "shell/settings/key_access.h"

namespace corvil::comm {
namespace {

// The string `id` with its "%s" fields filled in order.
std::string Filled(int id, std::initializer_list<const std::string*> fields) {
  std::string text = settings::StringText(id);
  size_t from = 0;
  for (const std::string* field : fields) {
    const size_t at = text.find("%s", from);
    if (at == std::string::npos) break;
    text.replace(at, 2, *field);
    from = at + field->size();
  }
  return text;
}

void Box(platform::Hwnd owner, const std::string& text) {
  platform::MessageBox(owner, text, settings::StringText(str::Program),
                       platform::mb::Ok | platform::mb::IconStop);
}

}  // namespace

void ShowErrorBox(platform::Hwnd owner, int string_id) {
  Box(owner, settings::StringText(string_id));
}

LineRefusal RefusalOf(const platform::PortOpen& opened) {
  LineRefusal r;
  r.error = opened.error;
  r.device = opened.device;
  r.device_group = opened.device_group;
  r.host = opened.host;
  r.reason = opened.refusal;
  return r;
}

void ShowRefusalBox(platform::Hwnd owner, const LineRefusal& r) {
  if (!r.explained()) return;
  if (r.error == platform::PortError::AccessDenied)
    Box(owner, Filled(str::PortAccessDenied, {&r.device, &r.device_group, &r.device_group}));
  else
    Box(owner, Filled(str::CertificateRefused, {&r.host, &r.reason}));
}

}  // namespace corvil::comm
