// The téléliste window of the ITE browser: the files queued for download,
// kept in "telelist.ITE", fetched one after the other.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "resources/ids.h"
#include "shell/automate/runner.h"
#include "shell/main/ite_session.h"
#include "shell/main/program.h"
#include "shell/platform/dialog.h"
#include "shell/platform/resource_library.h"
#include "shell/platform/window.h"
#include "transfer/ite/telelist.h"

namespace corvil::shell {

namespace {

namespace it = ctl::ite;
namespace tl = ctl::telelist;
using platform::Hwnd;
using platform::LResult;

// The list box is the only store of the queue: the text of a line is the path and its item data
// the size. Item data is unsigned, so it goes through int32_t to get its sign back: 0xFFFFFFFF is
// read as -1. The browser and this window must be open.
std::vector<ite::TelelistItem> TelelistItems() {
  std::vector<ite::TelelistItem> items;
  const Hwnd t = Ite()->telelist;
  for (int i = 0; i < platform::ListGetCount(t, tl::Items); ++i)
    items.push_back(
        {platform::ListGetText(t, tl::Items, i),
         static_cast<long>(static_cast<int32_t>(platform::ListGetItemData(t, tl::Items, i)))});
  return items;
}

// Adds up the sizes from the item data, so it has to be called after each change of the lines or
// of the selection. With sizes 1200 and 800 and only the second selected, it shows 2000 and 800.
void ShowTelelistSizes() {
  const Hwnd t = Ite()->telelist;
  long all = 0, chosen = 0;
  const std::vector<int> selected = platform::ListGetSelItems(t, tl::Items);
  for (int i = 0; i < platform::ListGetCount(t, tl::Items); ++i)
    all += static_cast<int32_t>(platform::ListGetItemData(t, tl::Items, i));
  for (const int i : selected)
    chosen += static_cast<int32_t>(platform::ListGetItemData(t, tl::Items, i));
  platform::SetDlgItemText(t, tl::TotalSize, std::to_string(all));
  platform::SetDlgItemText(t, tl::SelectedSize, std::to_string(chosen));
}

// Two items are the same when their paths are equal; the size is not compared, and the line
// already there keeps its own. The caller refreshes the totals.
void AddTelelistItem(const ite::TelelistItem& item) {
  const Hwnd t = Ite()->telelist;
  for (int i = 0; i < platform::ListGetCount(t, tl::Items); ++i)
    if (platform::ListGetText(t, tl::Items, i) == item.path) return;  // already there
  const int at = platform::ListInsertString(t, tl::Items, -1, item.path);
  platform::ListSetItemData(t, tl::Items, at, static_cast<uint32_t>(item.size));
}

LResult TelelistProc(Hwnd, uint16_t message, uint16_t wParam, uint32_t lParam);

// Does nothing when the window is already open. If it cannot be created the handle stays 0, which
// AddSelectedToTelelist tests afterwards.
void OpenTelelist() {
  IteSession& s = *Ite();
  if (s.telelist != 0) return;
  s.telelist = platform::CreateDialog(*P().library, dlg::Telelist, 0, TelelistProc);
  if (s.telelist != 0) ShowTelelistSizes();
}

void SaveTelelist() {
  const std::string path = IteDirectoryPath(ite::kTelelistFileName);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << ite::FormatTelelist(TelelistItems());
  // Closing writes out what is still buffered, so the test below also catches a failure at the
  // very end, besides a file that never opened.
  out.close();
  if (!out) {
    ErrorBox(str::CannotOpenFile, Ite()->telelist);
    return;
  }
  automate::LogEvent("ite: téléliste saved");
}

void LoadTelelist() {
  std::ifstream in(IteDirectoryPath(ite::kTelelistFileName), std::ios::binary);
  if (!in) return;  // no téléliste saved yet
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The saved items are added to those already listed, and paths already there are skipped.
  for (const ite::TelelistItem& item : ite::ParseTelelist(text)) AddTelelistItem(item);
  ShowTelelistSizes();
}

void RemoveSelectedItems() {
  const std::vector<int> selected = platform::ListGetSelItems(Ite()->telelist, tl::Items);
  // Deleted from the last to the first, as each deletion moves the later lines up: with 1 and 3
  // selected, removing 1 first would turn 3 into 2.
  for (auto i = selected.rbegin(); i != selected.rend(); ++i)
    platform::ListDeleteString(Ite()->telelist, tl::Items, *i);
  ShowTelelistSizes();
}

// "Transférer": the first chosen file is asked for; when none is chosen the
// téléliste stops, or starts with every file.
void TelelistTransfer() {
  IteSession& s = *Ite();
  if (s.telelist == 0 || IteBusy()) return;
  std::vector<int> selected = platform::ListGetSelItems(s.telelist, tl::Items);
  if (selected.empty()) {
    // No selection while running means that the last chosen file has been fetched. The selection
    // is the work still to do: with A, B and C listed and none chosen, all three get selected, A
    // is asked for and removed, and B and C wait for the next rounds.
    if (s.telelistRunning || platform::ListGetCount(s.telelist, tl::Items) == 0) {
      s.telelistRunning = false;
      automate::LogEvent("ite: téléliste done");
      return;
    }
    platform::ListSetSel(s.telelist, tl::Items, -1, true);
    selected = platform::ListGetSelItems(s.telelist, tl::Items);
  }
  const int first = selected.front();
  // Copied before the line is deleted, since the request below still needs the path.
  const ite::TelelistItem item{
      platform::ListGetText(s.telelist, tl::Items, first),
      static_cast<int32_t>(platform::ListGetItemData(s.telelist, tl::Items, first))};
  platform::ListDeleteString(s.telelist, tl::Items, first);
  ShowTelelistSizes();
  platform::SetDlgItemText(s.telelist, tl::Current, ite::FetchingText(item));
  // IteTransferEnded looks at this flag to decide whether another file should follow.
  s.telelistRunning = true;
  IteSend({":" + item.path, cmd::Envoi});
}

void CloseTelelist() {
  if (Ite()->telelist != 0) platform::DestroyWindow(Ite()->telelist);
  Ite()->telelist = 0;
  // With the flag cleared, a download still under way ends without asking for another file.
  Ite()->telelistRunning = false;
}

LResult TelelistProc(Hwnd, uint16_t message, uint16_t wParam, uint32_t lParam) {
  // The session gets the window handle only once CreateDialog has returned, so the first totals
  // are shown by OpenTelelist and not here.
  if (message == platform::wm::InitDialog) return 1;
  if (message != platform::wm::Command || !Ite()) return 0;
  switch (wParam) {
    case tl::Save:
      SaveTelelist();
      break;
    case tl::Load:
      LoadTelelist();
      break;
    case tl::Remove:
      RemoveSelectedItems();
      break;
    case tl::Transfer:
      TelelistTransfer();
      break;
    case tl::Items:
      if (platform::HighWord(lParam) == platform::notify::SelChange) ShowTelelistSizes();
      break;
    // Both buttons close the window without saving the list.
    case cmd::Ok:
    case cmd::Cancel:
      CloseTelelist();
      break;
    default:
      return 0;
  }
  return 1;
}

}  // namespace

void AddSelectedToTelelist() {
  const int pos = IteSelected();
  if (pos < 0) return;
  OpenTelelist();
  if (Ite()->telelist == 0) return;
  long size = 0;
  // The size is taken from the browser's information bar, which ShowItem fills for the selected
  // item.
  platform::GetDlgItemInt(Ite()->dialog, it::KindOrSize, &size);
  ite::TelelistItem item;
  const std::string title = platform::GetDlgItemText(Ite()->dialog, it::Title);
  if (ite::MakeTelelistItem(title, Ite()->listing.At(pos).name, size, item)) {
    AddTelelistItem(item);
    ShowTelelistSizes();
  }
  // The selection moves on even when no item could be made, so pressing the button repeatedly
  // walks down the listing. It stays on the last line.
  if (pos + 1 < Ite()->listing.Count()) IteSelect(pos + 1);
}

// Called from IteTick once the line is quiet. It goes on through the same path as the button,
// which also notices the end of the queue; with the window closed, the run just stops.
void TelelistNext() {
  IteSession& s = *Ite();
  if (s.telelist == 0) {
    s.telelistRunning = false;
    return;
  }
  platform::SetDlgItemText(s.telelist, tl::Current, "");
  TelelistTransfer();
}

}  // namespace corvil::shell
