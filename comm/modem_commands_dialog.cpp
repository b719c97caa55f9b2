#include "comm/modem_commands_dialog.h"

#include <string>

#include "comm/mdm_file.h"
#include "comm/modem_list.h"
#include "resources/ids.h"
#include "shell/platform/dialog.h"
#include "shell/platform/main_window.h"
#include "shell/settings/key_access.h"

namespace corvil::comm {
namespace {

namespace mc = ctl::modemcmds;
namespace d = ctl::directory;
using platform::Hwnd;

constexpr int kHelpContext = 12;
// The end character and the wait are typed as numbers of up to three digits.
constexpr int kNumberDigits = 3;

struct LineChoice {
  int speed, format, parity;
};

LineChoice ReadLineChoice(Hwnd directory) {
  return {platform::ListGetCurSel(directory, d::Speed),
          platform::ListGetCurSel(directory, d::Format),
          platform::ListGetCurSel(directory, d::Parity)};
}

void RestoreLineChoice(Hwnd directory, const LineChoice& c) {
  platform::ListSetCurSel(directory, d::Speed, c.speed);
  platform::ListSetCurSel(directory, d::Format, c.format);
  platform::ListSetCurSel(directory, d::Parity, c.parity);
}

void ShowCommands(Hwnd dialog, const ModemEntry& e) {
  for (int i = 0; i < mc::InitCount; ++i)
    platform::SetDlgItemText(dialog, mc::Init1 + i, e.init[static_cast<size_t>(i)]);
  platform::SetDlgItemText(dialog, mc::DialPrefix, e.prefix);
  platform::SetDlgItemInt(dialog, mc::EndChar, e.end_char);
  platform::SetDlgItemInt(dialog, mc::WaitInit1, e.wait_init1);
}

ModemEntry ReadCommands(Hwnd dialog) {
  ModemEntry e;
  for (int i = 0; i < mc::InitCount; ++i)
    e.init[static_cast<size_t>(i)] = platform::GetDlgItemText(dialog, mc::Init1 + i);
  e.prefix = platform::GetDlgItemText(dialog, mc::DialPrefix);
  // An empty or unreadable number counts as 0, which the rules then raise.
  auto number = [dialog](int id) {
    long value = 0;
    return platform::GetDlgItemInt(dialog, id, &value) ? static_cast<int>(value) : 0;
  };
  e.end_char = number(mc::EndChar);
  e.wait_init1 = number(mc::WaitInit1);
  return e;
}

// A modem's own line settings go to the directory dialog at once.
void ApplyLineSettings(Hwnd directory, const ModemEntry& e) {
  if (e.speed) {
    const int row = platform::ListFindStringExact(directory, d::Speed, -1, *e.speed);
    if (row >= 0) platform::ListSetCurSel(directory, d::Speed, row);
  }
  if (e.data_bits) platform::ListSetCurSel(directory, d::Format, *e.data_bits == 8 ? 1 : 0);
  if (e.parity) platform::ListSetCurSel(directory, d::Parity, static_cast<int>(*e.parity));
}

void FillModemList(Hwnd dialog, const MdmFile& file, bool v23, const MdmNames& names) {
  platform::ListResetContent(dialog, mc::Modems);
  for (const std::string& item : ModemListItems(file, v23, names))
    platform::ListInsertString(dialog, mc::Modems, -1, item);
  platform::ListSetCurSel(dialog, mc::Modems, 0);
}

}  // namespace

int RunModemCommandsDialog(DirectoryHost& host, Hwnd directory, ModemSettings& working,
                           std::optional<bool>& v23) {
  const LineChoice before = ReadLineChoice(directory);
  const MdmNames names = MdmNames::FromStrings([](int id) { return settings::StringText(id); });
  MdmFile file;

  auto proc = [&](Hwnd dialog, uint16_t message, uint16_t wparam, uint32_t lparam) -> int32_t {
    if (message == platform::wm::InitDialog) {
      if (!v23) {
        const int speed = platform::ListGetCurSel(directory, d::Speed);
        v23 = V23ForSpeed(platform::ListGetText(directory, d::Speed, speed));
      }
      platform::SetWaitCursor(true);
      file = ReadMdm(host.ModemListFile());
      FillModemList(dialog, file, *v23, names);
      platform::SetWaitCursor(false);
      for (int i = 0; i < mc::InitCount; ++i)
        platform::LimitDlgItemText(dialog, mc::Init1 + i, static_cast<int>(kHayesTextMax));
      platform::LimitDlgItemText(dialog, mc::DialPrefix, static_cast<int>(kHayesTextMax));
      platform::LimitDlgItemText(dialog, mc::EndChar, kNumberDigits);
      platform::LimitDlgItemText(dialog, mc::WaitInit1, kNumberDigits);
      ShowCommands(dialog, ModemCommandsOf(working));
      platform::CheckDlgButton(dialog, mc::V23, *v23 ? 1 : 0);
      return 1;
    }
    if (message != platform::wm::Command) return 0;
    const uint16_t code = platform::HighWord(lparam);
    switch (wparam) {
      case mc::Modems: {
        if (code != platform::notify::SelChange) return 0;
        const int item = platform::ListGetCurSel(dialog, mc::Modems);
        if (item <= 0) return 1;
        const std::optional<ModemEntry> e =
            ReadModemEntry(file, platform::ListGetText(dialog, mc::Modems, item), *v23, names);
        if (e) {
          ShowCommands(dialog, *e);
          ApplyLineSettings(directory, *e);
        }
        return 1;
      }
      case mc::V23:
        v23 = platform::IsDlgButtonChecked(dialog, mc::V23) == 1;
        FillModemList(dialog, file, *v23, names);
        return 1;
      case cmd::Ok:
        TakeModemCommands(ReadCommands(dialog), working);
        platform::EndDialog(dialog, 1);
        return 1;
      case cmd::Cancel:
        RestoreLineChoice(directory, before);
        platform::EndDialog(dialog, 0);
        return 1;
      case cmd::Help:
        host.ShowHelp(dialog, kHelpContext);
        return 1;
    }
    return 0;
  };
  const int result = platform::DialogBox(host.Library(), dlg::ModemCommands, directory, proc);
  if (result != 1 && result != 0) RestoreLineChoice(directory, before);
  return result == 1 ? 1 : 0;
}

}  // namespace corvil::comm
