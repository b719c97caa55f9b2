#include "automation/macro_definitions.h"

#include <string>

#include "automation/macro_file.h"
#include "automation/page_windows.h"
#include "resources/ids.h"
#include "shell/platform/clipboard.h"
#include "shell/platform/dialog.h"
#include "shell/platform/keyboard.h"
#include "shell/settings/profile.h"

namespace corvil::automation {
namespace {

namespace wm = platform::wm;
namespace md = ctl::macrodefs;
constexpr int kHelpContext = 5;

class Definitions {
 public:
  Definitions(const WindowContext& context, int level)
      : context_(context), level_(level == 0 ? 1 : level) {}

  platform::LResult Proc(platform::Hwnd h, uint16_t msg, uint16_t wp, uint32_t lp);

 private:
  void Open();
  void Load();
  void Save();
  void ShowSpecialKey();

  const WindowContext& context_;
  platform::Hwnd hwnd_ = 0;
  int level_;
  bool modified_ = false;
  bool loading_ = false;
};

void Definitions::Open() {
  for (int level = 1; level <= kMacroLevels; ++level)
    platform::ListInsertString(hwnd_, md::Level, -1, std::to_string(level));
  platform::ListSetCurSel(hwnd_, md::Level, level_ - 1);
  const int keys = profile::ParseInt(context_.Text(str::SpecialKeyCount), 0);
  for (int i = 0; i < keys; ++i)
    platform::ListInsertString(hwnd_, md::SpecialKeys, -1, context_.Text(str::special::First + i));
  platform::ListSetCurSel(hwnd_, md::SpecialKeys, 0);
  ShowSpecialKey();
  for (int n = 0; n < md::MacroCount; ++n) {
    platform::LimitDlgItemText(hwnd_, md::Title1 + n, static_cast<int>(kMacroTitleTyped));
    platform::LimitDlgItemText(hwnd_, md::Text1 + n, static_cast<int>(kMacroTextTyped));
  }
  Load();
}

void Definitions::Load() {
  loading_ = true;
  for (int n = 0; n < md::MacroCount; ++n) {
    const MacroDefinition m = ReadMacro(level_, n, kMacroTitleTyped, kMacroTextTyped);
    platform::SetDlgItemText(hwnd_, md::Title1 + n, m.title);
    platform::SetDlgItemText(hwnd_, md::Text1 + n, m.text);
  }
  loading_ = false;
  modified_ = false;
}

void Definitions::Save() {
  if (!modified_) return;
  for (int n = 0; n < md::MacroCount; ++n)
    SaveMacro(level_, n,
              {platform::GetDlgItemText(hwnd_, md::Title1 + n),
               platform::GetDlgItemText(hwnd_, md::Text1 + n)});
  modified_ = false;
}

void Definitions::ShowSpecialKey() {
  const int i = platform::ListGetCurSel(hwnd_, md::SpecialKeys);
  if (i < 0) return;
  const std::string code = context_.Text(str::special::First + i + str::SpecialNameToNotation);
  platform::SetDlgItemText(hwnd_, md::SpecialCode, code);
  platform::SetClipboardText(code, platform::TextFormat::Ansi);
}

bool IsMacroField(int id) {
  return (id >= md::Title1 && id < md::Title1 + md::MacroCount) ||
         (id >= md::Text1 && id < md::Text1 + md::MacroCount);
}

platform::LResult Definitions::Proc(platform::Hwnd h, uint16_t msg, uint16_t wp, uint32_t lp) {
  switch (msg) {
    case wm::InitDialog:
      hwnd_ = h;
      Open();
      return 1;
    case wm::Command: {
      const uint16_t code = platform::HighWord(lp);
      if (IsMacroField(wp)) {
        if (code == platform::notify::Change && !loading_) modified_ = true;
      } else if (wp == md::Level && code == platform::notify::SelChange) {
        Save();
        const int i = platform::ListGetCurSel(h, md::Level);
        if (i >= 0) level_ = i + 1;
        Load();
      } else if (wp == md::SpecialKeys && code == platform::notify::SelChange) {
        ShowSpecialKey();
      } else if (wp == cmd::Ok) {
        Save();
        platform::EndDialog(h, 1);
      } else if (wp == cmd::Cancel) {
        platform::EndDialog(h, 0);
      } else if (wp == cmd::Help) {
        context_.Help(kHelpContext);
      }
      return 1;
    }
    default:
      return 0;
  }
}

}  // namespace

void RunMacroDefinitions(const WindowContext& context, int level) {
  if (context.library == nullptr) return;
  Definitions d(context, level);
  platform::DialogBox(
      *context.library, dlg::MacroDefinitions, context.main,
      [&d](platform::Hwnd h, uint16_t m, uint16_t w, uint32_t l) { return d.Proc(h, m, w, l); });
}

}  // namespace corvil::automation
