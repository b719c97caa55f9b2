#include "comm/directory_dialog.h"

#include <algorithm>
#include <optional>
#include <string>

#include "comm/directory_entry.h"
#include "comm/entry_list.h"
#include "comm/error_box.h"
#include "comm/minitel1b_dialog.h"
#include "comm/modem_commands_dialog.h"
#include "comm/port_mapping.h"
#include "comm/port_text.h"
#include "resources/ids.h"
#include "shell/platform/dialog.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/port_names.h"
#include "shell/platform/window.h"
#include "shell/settings/name_compare.h"

namespace corvil::comm {
namespace {

namespace d = ctl::directory;
using platform::Hwnd;

constexpr int kHelpContext = 1;
// The name field has no focus notification: the dialog looks at the focus
// this often while a typed name waits to be looked up.
constexpr uint16_t kFocusTimer = 1;
constexpr uint32_t kFocusPollMs = 100;

std::string Trimmed(std::string s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

class DirectoryDialog {
 public:
  explicit DirectoryDialog(DirectoryHost& host) : host_(host) {}

  int32_t Proc(Hwnd dialog, uint16_t message, uint16_t wparam, uint32_t lparam);
  bool confirmed() const { return confirmed_; }

 private:
  void Init();
  void Command(int id, uint16_t code);

  void LoadSelected();
  void CommitName();
  void SetNameQuietly(const std::string& name);
  void ShowForType(int type);
  void ShowPortGroup(const PortGroup& g);
  void LabelPortItems();
  void LinkedSelection(int id);
  void ModemParameters();

  bool ResolvePort();
  DirectoryEntry EntryFromControls();
  void Save();
  void Delete();
  void Ok();
  void End(int result);
  void Error(int message);

  std::string ShownName();
  int SelectedType();
  int SelectedMode();
  std::vector<std::string> Entries();

  DirectoryHost& host_;
  Hwnd hwnd_ = 0;
  bool ready_ = false;
  bool loading_ = false;      // the program writes the name field
  bool name_edited_ = false;  // the user changed the name field
  bool confirmed_ = false;
  int shown_type_ = modem::Minitel1;

  // Working copies, live only on OK.
  ModemSettings working_;
  int protocol_ = cmd::ProtoDax;
  settings::TextSendParams text_send_;
  std::optional<bool> v23_;  // the V23 filter of the modem list, once decided
};

int32_t DirectoryDialog::Proc(Hwnd dialog, uint16_t message, uint16_t wparam, uint32_t lparam) {
  switch (message) {
    case platform::wm::InitDialog:
      hwnd_ = dialog;
      Init();
      return 0;  // the focus is on the list already
    case platform::wm::Timer:
      if (ready_ && wparam == kFocusTimer && name_edited_) {
        const int focus = platform::GetDlgFocusId(hwnd_);
        if (focus != 0 && focus != d::Name) CommitName();
      }
      return 1;
    case platform::wm::Command:
      if (!ready_) return 0;
      Command(wparam, platform::HighWord(lparam));
      return 1;
  }
  return 0;
}

void DirectoryDialog::Init() {
  LiveEntry& live = host_.Live();
  working_ = live.modem;
  protocol_ = live.protocol;
  text_send_ = live.text_send;

  const EntryList list = EntryListFor(live.name);
  for (const std::string& name : list.names)
    platform::ListInsertString(hwnd_, d::Entries, -1, name);
  platform::ListSetCurSel(hwnd_, d::Entries, list.current);

  for (int m = mode::Videotex40; m <= mode::Bbs; ++m)
    platform::ListInsertString(hwnd_, d::Mode, -1, settings::StringText(m));
  platform::ListSetCurSel(hwnd_, d::Mode, live.mode - mode::Videotex40);
  platform::CheckDlgButton(hwnd_, d::ExtendedTerminal, live.extended_terminal ? 1 : 0);
  for (int t = modem::Direct; t <= modem::Hayes; ++t)
    platform::ListInsertString(hwnd_, d::ModemType, -1, settings::StringText(t));
  platform::ListSetCurSel(hwnd_, d::ModemType, live.modem.type - modem::Direct);

  platform::LimitDlgItemText(hwnd_, d::Name, static_cast<int>(kEntryNameMax));
  SetNameQuietly(live.name);
  platform::LimitDlgItemText(hwnd_, d::Number, static_cast<int>(kPhoneNumberMax));
  platform::SetDlgItemText(hwnd_, d::Number, live.modem.phone_number);

  host_.Port().FillPortControls(hwnd_);
  LabelPortItems();

  platform::ListInsertString(hwnd_, d::MacroLevel, -1, "");
  for (int level = 1; level <= kMacroLevelMax; ++level)
    platform::ListInsertString(hwnd_, d::MacroLevel, -1, std::to_string(level));
  platform::ListSetCurSel(hwnd_, d::MacroLevel, live.macro_level);
  platform::ListInsertString(hwnd_, d::MacroToRun, -1, "");
  for (int macro = 1; macro <= kMacroCount; ++macro)
    platform::ListInsertString(hwnd_, d::MacroToRun, -1, std::to_string(macro));
  platform::ListSetCurSel(hwnd_, d::MacroToRun, live.macro_level != 0 ? live.exec_macro : 0);

  platform::CheckDlgButton(hwnd_, d::Call, 0);
  live.modem.call_server = false;
  shown_type_ = live.modem.type;
  ShowForType(shown_type_);
  platform::SetDlgItemFocus(hwnd_, d::Entries);
  if (platform::MessageQueue* q = platform::MessageQueue::Current())
    q->SetTimer(hwnd_, kFocusTimer, kFocusPollMs);
  ready_ = true;
}

void DirectoryDialog::Command(int id, uint16_t code) {
  if (id == d::Name) {
    if (code == platform::notify::Change && !loading_) name_edited_ = true;
    return;
  }
  // Another control acts: the name field has lost the focus to it.
  if (name_edited_) {
    const bool picked = id == d::Entries && (code == platform::notify::SelChange ||
                                             code == platform::notify::DoubleClick);
    const int item = platform::ListGetCurSel(hwnd_, d::Entries);
    const std::string clicked = picked ? platform::ListGetText(hwnd_, d::Entries, item) : "";
    CommitName();
    if (picked) {
      const int at = FindEntryExact(Entries(), clicked);
      platform::ListSetCurSel(hwnd_, d::Entries, at);
    }
  }
  switch (id) {
    case d::Entries:
      if (code == platform::notify::SelChange) LoadSelected();
      if (code == platform::notify::DoubleClick) Ok();
      return;
    case d::Format:
    case d::Parity:
    case d::ModemType:
      if (code == platform::notify::SelChange) LinkedSelection(id);
      return;
    case d::ModemParameters:
      ModemParameters();
      return;
    case d::TextSendParameters:
      host_.EditTextSending(hwnd_, text_send_, SelectedMode());
      return;
    case d::Save:
      Save();
      return;
    case d::Delete:
      Delete();
      return;
    case cmd::Ok:
      Ok();
      return;
    case cmd::Cancel:
      End(0);
      return;
    case cmd::Help:
      host_.ShowHelp(hwnd_, kHelpContext);
      return;
  }
}

std::vector<std::string> DirectoryDialog::Entries() {
  std::vector<std::string> names;
  const int n = platform::ListGetCount(hwnd_, d::Entries);
  for (int i = 0; i < n; ++i) names.push_back(platform::ListGetText(hwnd_, d::Entries, i));
  return names;
}

// The name field holds at most 39 characters; a longer name of the file
// shown there cut is still that entry's name.
std::string DirectoryDialog::ShownName() {
  const std::string field = platform::GetDlgItemText(hwnd_, d::Name);
  const int item = platform::ListGetCurSel(hwnd_, d::Entries);
  if (item < 0 || field.size() != kEntryNameMax) return field;
  const std::string full = platform::ListGetText(hwnd_, d::Entries, item);
  return full.size() > field.size() && full.compare(0, field.size(), field) == 0 ? full : field;
}

int DirectoryDialog::SelectedType() {
  const int item = platform::ListGetCurSel(hwnd_, d::ModemType);
  return item >= 0 && item <= modem::Hayes - modem::Direct ? modem::Direct + item
                                                           : host_.Live().modem.type;
}

int DirectoryDialog::SelectedMode() {
  const int item = platform::ListGetCurSel(hwnd_, d::Mode);
  return item >= 0 && item <= mode::Bbs - mode::Videotex40 ? mode::Videotex40 + item
                                                           : mode::Videotex40;
}

void DirectoryDialog::SetNameQuietly(const std::string& name) {
  loading_ = true;
  platform::SetDlgItemText(hwnd_, d::Name, name);
  loading_ = false;
  name_edited_ = false;
}

void DirectoryDialog::ShowForType(int type) {
  const bool dials = type != modem::Direct;
  platform::ShowDlgItem(hwnd_, d::NumberLabel, dials);
  platform::ShowDlgItem(hwnd_, d::Number, dials);
  platform::ShowDlgItem(hwnd_, d::Call, dials);
  platform::ShowDlgItem(hwnd_, d::ModemParameters, dials && type != modem::Minitel2);
}

void DirectoryDialog::ShowPortGroup(const PortGroup& g) {
  if (g.port_number >= 1 && g.port_number <= platform::ListGetCount(hwnd_, d::Port))
    platform::ListSetCurSel(hwnd_, d::Port, g.port_number - 1);
  platform::ListSetCurSel(hwnd_, d::Speed, FindSpeedText(g.speed_text));
  platform::ListSetCurSel(hwnd_, d::Format, g.data_bits - kFirstDataBits);
  platform::ListSetCurSel(hwnd_, d::Parity, static_cast<int>(g.parity));
}

// The port box says what each COMn stands for.
void DirectoryDialog::LabelPortItems() {
  const platform::PortTable table = platform::ReadPortTable();
  const int selected = platform::ListGetCurSel(hwnd_, d::Port);
  std::vector<std::string> items;
  for (int i = 0; i < platform::ListGetCount(hwnd_, d::Port); ++i) {
    const std::string name = platform::ListGetText(hwnd_, d::Port, i);
    const int number = platform::ParsePortName(name);
    items.push_back(number > 0 ? PortItemText(number, TargetOf(table, number)) : name);
  }
  platform::ListResetContent(hwnd_, d::Port);
  for (const std::string& text : items) platform::ListInsertString(hwnd_, d::Port, -1, text);
  platform::ListSetCurSel(hwnd_, d::Port, selected);
}

void DirectoryDialog::LoadSelected() {
  const int item = platform::ListGetCurSel(hwnd_, d::Entries);
  if (item < 0) return;
  const std::string name = platform::ListGetText(hwnd_, d::Entries, item);
  SetNameQuietly(name);
  const std::optional<DirectoryEntry> e = LoadDirectoryEntry(name, working_);
  if (!e) return;  // no port stored: only the name changes

  ShowPortGroup(*e->port);
  v23_.reset();
  protocol_ = e->protocol;
  platform::ListSetCurSel(hwnd_, d::Mode, e->mode - mode::Videotex40);
  platform::CheckDlgButton(hwnd_, d::ExtendedTerminal, e->extended_terminal ? 1 : 0);
  text_send_ = e->text_send;
  working_ = e->modem;
  platform::ListSetCurSel(hwnd_, d::ModemType, e->modem.type - modem::Direct);
  if (e->modem.type != shown_type_) {
    shown_type_ = e->modem.type;
    ShowForType(shown_type_);
  }
  platform::SetDlgItemText(hwnd_, d::Number, e->modem.phone_number);
  platform::ListSetCurSel(hwnd_, d::MacroLevel, e->macro_level);
  platform::ListSetCurSel(hwnd_, d::MacroToRun, e->exec_macro);
  platform::CheckDlgButton(hwnd_, d::Call, e->modem.call_server ? 1 : 0);
}

void DirectoryDialog::CommitName() {
  name_edited_ = false;
  std::string name = Trimmed(platform::GetDlgItemText(hwnd_, d::Name));
  if (name.empty()) return;
  std::vector<std::string> names = Entries();
  int at = FindEntryExact(names, name);
  if (at < 0 && name.size() > kEntryNameMax) {
    name.resize(kEntryNameMax);
    at = FindEntryExact(names, name);
  }
  if (at >= 0) {
    platform::ListSetCurSel(hwnd_, d::Entries, at);
    LoadSelected();
    return;
  }
  SetNameQuietly(name);
  at = platform::ListInsertString(hwnd_, d::Entries, -1, name);
  platform::ListSetCurSel(hwnd_, d::Entries, at);
}

void DirectoryDialog::LinkedSelection(int id) {
  constexpr int kSevenBits = 0, kEightBits = 1;
  const int none = static_cast<int>(platform::Parity::None);
  const int even = static_cast<int>(platform::Parity::Even);
  if (id == d::Format) {
    const int format = platform::ListGetCurSel(hwnd_, d::Format);
    if (format == kEightBits) platform::ListSetCurSel(hwnd_, d::Parity, none);
    if (format == kSevenBits) platform::ListSetCurSel(hwnd_, d::Parity, even);
  } else if (id == d::Parity) {
    const int parity = platform::ListGetCurSel(hwnd_, d::Parity);
    if (parity >= 0)
      platform::ListSetCurSel(hwnd_, d::Format, parity == none ? kEightBits : kSevenBits);
  } else {
    const int type = SelectedType();
    if (type == modem::Minitel1 || type == modem::Minitel2) {
      platform::ListSetCurSel(hwnd_, d::Speed, FindSpeedText("1200"));
      platform::ListSetCurSel(hwnd_, d::Parity, even);
      platform::ListSetCurSel(hwnd_, d::Format, kSevenBits);
    }
    if (type != shown_type_) {
      shown_type_ = type;
      ShowForType(type);
    }
  }
}

void DirectoryDialog::ModemParameters() {
  if (SelectedType() == modem::Minitel1)
    RunMinitel1bDialog(host_, hwnd_);
  else
    RunModemCommandsDialog(host_, hwnd_, working_, v23_);
}

// A target typed in the port box gets its COMn before the port is used.
bool DirectoryDialog::ResolvePort() {
  const std::string typed = platform::GetDlgItemText(hwnd_, d::Port);
  const int item = platform::ListGetCurSel(hwnd_, d::Port);
  if (item >= 0 && (typed.empty() || platform::ListGetText(hwnd_, d::Port, item) == typed))
    return true;
  if (typed.empty()) return true;
  const CommPort& port = host_.Port();
  const PortMapping m = MapPortRequest(typed, port.port_index() + 1);
  if (m.error != MapError::None) {
    Error(MapErrorMessage(m.error));
    return false;
  }
  std::vector<std::string> items = PortItems(platform::ReadPortTable());
  for (int n = static_cast<int>(items.size()) + 1; n <= m.number; ++n)
    items.push_back(PortItemText(n, ""));
  platform::ListResetContent(hwnd_, d::Port);
  for (const std::string& text : items) platform::ListInsertString(hwnd_, d::Port, -1, text);
  platform::ListSetCurSel(hwnd_, d::Port, m.number - 1);
  return true;
}

DirectoryEntry DirectoryDialog::EntryFromControls() {
  DirectoryEntry e;
  PortGroup g;
  g.port_number = platform::ListGetCurSel(hwnd_, d::Port) + 1;
  const int speed = platform::ListGetCurSel(hwnd_, d::Speed);
  if (speed >= 0) g.speed_text = platform::ListGetText(hwnd_, d::Speed, speed);
  const int parity = platform::ListGetCurSel(hwnd_, d::Parity);
  g.parity =
      parity >= 0 && parity <= 2 ? static_cast<platform::Parity>(parity) : platform::Parity::None;
  g.data_bits = platform::ListGetCurSel(hwnd_, d::Format) == 1 ? 8 : 7;
  e.port = g;
  e.protocol = protocol_;
  e.mode = SelectedMode();
  e.extended_terminal = platform::IsDlgButtonChecked(hwnd_, d::ExtendedTerminal) == 1;
  e.text_send = text_send_;
  e.modem = working_;
  e.modem.type = SelectedType();
  e.modem.phone_number = platform::GetDlgItemText(hwnd_, d::Number);
  e.modem.call_server = platform::IsDlgButtonChecked(hwnd_, d::Call) == 1;
  e.modem.hangup_length = host_.Live().modem.hangup_length;
  e.modem.pickup_length = host_.Live().modem.pickup_length;
  e.macro_level = std::max(platform::ListGetCurSel(hwnd_, d::MacroLevel), 0);
  const int macro = std::max(platform::ListGetCurSel(hwnd_, d::MacroToRun), 0);
  e.exec_macro = e.macro_level != 0 ? macro : 0;
  return e;
}

void DirectoryDialog::Save() {
  if (!ResolvePort()) return;
  const std::string name = ShownName();
  switch (SaveDirectoryEntry(name, settings::DefaultSection(), EntryFromControls())) {
    case SaveResult::Saved:
      return;
    case SaveResult::BadName:
      Error(str::EntryNameRefused);
      return;
    case SaveResult::NotWritten:
      Error(str::SettingsNotWritten);
      return;
  }
}

void DirectoryDialog::Delete() {
  const std::string name = ShownName();
  const int item = platform::ListGetCurSel(hwnd_, d::Entries);
  if (item < 0 || settings::SameName(name, settings::DefaultSection())) return;
  // The entry named is deleted, not the one shown after it.
  switch (DeleteDirectoryEntry(name, settings::DefaultSection())) {
    case DeleteResult::Refused:
      return;
    case DeleteResult::NotWritten:
      Error(str::SettingsNotWritten);
      return;
    case DeleteResult::Deleted:
      break;
  }
  const int left = platform::ListDeleteString(hwnd_, d::Entries, item);
  const int next = item < left ? item : left - 1;
  if (next < 0) return;
  platform::ListSetCurSel(hwnd_, d::Entries, next);
  LoadSelected();
}

void DirectoryDialog::Ok() {
  const std::string name = ShownName();
  if (Trimmed(name).empty()) {
    Error(str::EntryNameRefused);
    return;
  }
  if (!ResolvePort()) return;
  CommPort& port = host_.Port();
  if (!port.ApplyPortChoice(hwnd_)) {
    LabelPortItems();
    if (port.port_index() >= 0) platform::ListSetCurSel(hwnd_, d::Port, port.port_index());
    return;
  }
  LiveEntry& live = host_.Live();
  live.name = name;
  live.modem.type = SelectedType();
  live.modem.phone_number = platform::GetDlgItemText(hwnd_, d::Number);
  live.extended_terminal = platform::IsDlgButtonChecked(hwnd_, d::ExtendedTerminal) == 1;
  host_.UseExtendedTerminal(live.extended_terminal);
  const int mode = SelectedMode();
  if (mode == live.mode) {
    platform::SetWindowText(host_.MainWindow(), MainCaption(live.name, mode));
  } else {
    host_.ChangeMode(mode);
    live.mode = mode;
  }
  live.modem.call_server = platform::IsDlgButtonChecked(hwnd_, d::Call) == 1;
  live.modem.init = working_.init;
  live.modem.prefix = working_.prefix;
  live.modem.end_char = NormalizeEndChar(working_.end_char);
  live.modem.wait_init1 = NormalizeWaitInit1(working_.wait_init1);
  live.protocol = protocol_;
  live.text_send = text_send_;
  live.macro_level = std::max(platform::ListGetCurSel(hwnd_, d::MacroLevel), 0);
  live.exec_macro =
      live.macro_level != 0 ? std::max(platform::ListGetCurSel(hwnd_, d::MacroToRun), 0) : 0;
  confirmed_ = true;
  End(1);
}

void DirectoryDialog::End(int result) {
  if (platform::MessageQueue* q = platform::MessageQueue::Current())
    q->KillTimer(hwnd_, kFocusTimer);
  ready_ = false;
  platform::EndDialog(hwnd_, result);
}

void DirectoryDialog::Error(int message) { ShowErrorBox(hwnd_, message); }

}  // namespace

int RunDirectoryDialog(DirectoryHost& host) {
  DirectoryDialog dialog(host);
  const int result = platform::DialogBox(
      host.Library(), dlg::Directory, host.MainWindow(),
      [&dialog](Hwnd h, uint16_t m, uint16_t w, uint32_t l) { return dialog.Proc(h, m, w, l); });
  return result == 1 && dialog.confirmed() ? 1 : 0;
}

}  // namespace corvil::comm
