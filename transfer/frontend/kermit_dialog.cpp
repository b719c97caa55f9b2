#include "transfer/frontend/kermit_dialog.h"

#include "resources/ids.h"
#include "shell/platform/dialog.h"
#include "shell/platform/help.h"
#include "shell/settings/key_access.h"
#include "transfer/frontend/kermit_lists.h"

namespace corvil::transfer {
namespace {

constexpr int kHelpContext = 18;
// The workers read these keys as profile strings of at most 127 characters.
constexpr size_t kValueSize = 128;

void FillLists(platform::Hwnd dialog, const std::string& section) {
  for (const KermitList& list : KermitLists()) {
    const KermitShown shown =
        ShowKermitValue(list, settings::ReadStringKey(section, list.key, "", kValueSize));
    platform::ListResetContent(dialog, list.key);
    for (const std::string& item : shown.items)
      platform::ListInsertString(dialog, list.key, -1, item);
    platform::ListSetCurSel(dialog, list.key, shown.index);
  }
}

void StoreLists(platform::Hwnd dialog, const std::string& section) {
  for (const KermitList& list : KermitLists()) {
    const int index = platform::ListGetCurSel(dialog, list.key);
    const std::string chosen =
        index < 0 ? list.defaultText : platform::ListGetText(dialog, list.key, index);
    const std::optional<std::string> value = KermitValueToStore(list, chosen);
    settings::WriteStringKey(section, list.key,
                             value ? std::optional<std::string_view>(*value) : std::nullopt);
  }
}

}  // namespace

bool RunKermitDialog(const KermitDialogSetup& setup) {
  if (setup.library == nullptr) return false;
  auto proc = [&setup](platform::Hwnd dialog, uint16_t message, uint16_t wParam,
                       uint32_t) -> platform::LResult {
    if (message == platform::wm::InitDialog) {
      FillLists(dialog, setup.section);
      return 1;
    }
    if (message != platform::wm::Command) return 0;
    switch (wParam) {
      case cmd::Ok:
        StoreLists(dialog, setup.section);
        platform::EndDialog(dialog, 1);
        return 1;
      case cmd::Cancel:
        platform::EndDialog(dialog, 0);
        return 1;
      case cmd::Help:
        platform::WinHelp(dialog, setup.helpFile, platform::help::Context, kHelpContext);
        return 1;
      default:
        return 0;
    }
  };
  return platform::DialogBox(*setup.library, dlg::KermitParameters, setup.owner, proc) == 1;
}

}  // namespace corvil::transfer
