/*
 * Runs the ITE browser, which takes the place of the main window while a server's listing is
 * shown. OpenIteListing loads the listing and creates the session in P().ite, which is null while
 * the browser is closed. Buttons become bytes and a key sent by IteSend; a control byte from the
 * server then starts a text, IteReceivedByte collects it, and IteTick ends it when the line falls
 * silent. IteTick also moves the téléliste on after a download. CloseIte destroys the windows,
 * then the session.
 */
#include "shell/main/ite_wiring.h"

#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include "common/charset.h"
#include "resources/ids.h"
#include "shell/automate/runner.h"
#include "shell/main/ite_session.h"
#include "shell/main/port_primitives.h"
#include "shell/main/program.h"
#include "shell/main/run_command.h"
#include "shell/main/transfer_wiring.h"
#include "shell/platform/clipboard.h"
#include "shell/platform/clock.h"
#include "shell/platform/dialog.h"
#include "shell/platform/help.h"
#include "shell/platform/message_box.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/resource_library.h"
#include "shell/platform/window.h"
#include "shell/settings/directories.h"
#include "shell/settings/key_access.h"
#include "transfer/ite/actions.h"
#include "transfer/ite/listing.h"
#include "transfer/ite/text_reader.h"
#include "transfer/transfer_host.h"
#include "transfer/workerlink/progress_text.h"

namespace corvil::shell {

namespace {

namespace it = ctl::ite;
namespace tx = ctl::itetext;
using platform::Hwnd;
using platform::LResult;

// The control byte that announces a text: kStx for a description, kAck for an archive's contents.
constexpr uint8_t kStx = 0x02, kAck = 0x06;
constexpr uint64_t kTextSilenceMs = 3000;   // a text that stops arriving ends
constexpr uint64_t kTextShowEveryMs = 500;  // the window grows while it arrives
// After a téléliste download the line must be silent this long before the next file is asked for.
constexpr uint64_t kQuietBeforeNextMs = 800;
constexpr int kWideScreen = 1000;  // wider screens get the larger browser
constexpr int kHelpIte = 14, kHelpContents = 16, kHelpDescription = 17;

std::string Ansi(const char* utf8) { return charset::Utf8ToCp1252(utf8); }

const res::Icon* IconOf(ite::IconKind kind) {
  const platform::ResourceLibrary* lib = P().library.get();
  if (lib == nullptr) return nullptr;
  switch (kind) {
    case ite::IconKind::Directory:
      return lib->LoadIcon(icon::Directory);
    case ite::IconKind::Archive:
      return lib->LoadIcon(icon::Archive);
    case ite::IconKind::Text:
      return lib->LoadIcon(icon::Text);
    case ite::IconKind::File:
      break;
  }
  // Plain files come here, and so would a kind the switch does not know.
  return lib->LoadIcon(icon::File);
}

void ShowProgressControls(bool show) {
  for (const int id : {it::ProgressFrame, it::ProgressBar, it::ProgressLabel})
    platform::ShowDlgItem(P().ite->dialog, id, show);
}

// The information bar and the buttons follow the selected item.
void ShowItem(int position) {
  IteSession& s = *P().ite;
  // A position of -1, no selection, leaves the information bar as it was.
  if (position < 0 || position >= s.listing.Count()) return;
  const ite::Record& r = s.listing.At(position);
  platform::SetDlgItemText(s.dialog, it::ItemName, r.name);
  platform::SetDlgItemText(s.dialog, it::KindOrSize, ite::KindOrSizeText(r));
  // A directory can be neither transferred nor listed as an archive, so both buttons disappear;
  // for a file, the contents button is live only when the name is an archive's. The Open button
  // changes its label too, as it enters a directory but asks for a file's description.
  platform::ShowDlgItem(s.dialog, it::Transfer, !r.directory);
  platform::ShowDlgItem(s.dialog, it::Contents, !r.directory);
  platform::EnableDlgItem(s.dialog, it::Contents, !r.directory && ite::IsArchiveName(r.name));
  platform::SetDlgItemText(s.dialog, it::Open,
                           Text(r.directory ? str::ContentsButton : str::DescriptionButton));
  platform::SetDlgItemText(s.dialog, it::Date, ite::DateText(r));
}

}  // namespace

IteSession* Ite() { return P().ite.get(); }

std::string IteDirectoryPath(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\\') != std::string::npos)
    return {};
  // The cast matters for accented letters: "é" is 0xE9 in this code page, which a signed char
  // holds as -23, and it would be refused as a control character.
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20) return {};
  // No separator is put between the two, so the work directory must end with its own. Both parts
  // are converted from the ANSI code page to UTF-8.
  return charset::Cp1252ToUtf8(P().startup.ite_work_dir) + charset::Cp1252ToUtf8(name);
}

bool IteBusy() { return shell::TransferRunning() || (P().ite && P().ite->reader.Reading()); }

void IteSend(const ite::Action& a) {
  // The bytes are written at once, while the key is posted to the main window and handled later
  // from its queue, so the text goes before the key.
  if (!a.bytes.empty())
    WriteBytes(reinterpret_cast<const uint8_t*>(a.bytes.data()), a.bytes.size());
  platform::PostMessage(P().window, platform::wm::Command, static_cast<uint16_t>(a.key), 0);
  automate::LogEvent("ite sends \"" + a.bytes + "\" and key " + std::to_string(a.key));
}

int IteSelected() {
  if (!P().ite || P().ite->dialog == 0) return -1;
  return platform::ListGetCurSel(P().ite->dialog, it::Files);
}

void IteSelect(int position) {
  if (!P().ite || position < 0 || position >= P().ite->listing.Count()) return;
  platform::ListSetCurSel(P().ite->dialog, it::Files, position);
  // Called directly, so the information bar does not depend on a selection notice from the list.
  ShowItem(position);
}

namespace {

// Fills the list in the listing's order, so that line i is record i. The other methods use the
// selected line as an index into the listing, so each sort or load must be followed by this.
void RefreshList(bool afterSort) {
  IteSession& s = *P().ite;
  platform::ListResetContent(s.dialog, it::Files);
  for (int i = 0; i < s.listing.Count(); ++i) {
    const ite::Record& r = s.listing.At(i);
    platform::ListInsertString(s.dialog, it::Files, -1, r.name);
    platform::ListSetItemIcon(s.dialog, it::Files, i, IconOf(ite::IconFor(r)));
  }
  // After a sort the first line is selected; for a new listing, the line that PositionFor finds
  // for the title shown before.
  IteSelect(afterSort ? 0 : s.listing.PositionFor(s.previousTitle));
}

void ApplySort(ite::SortOrder order) {
  P().ite->sort = order;
  P().ite->listing.Sort(order);
  const int radio = order == ite::SortOrder::Name   ? it::ByName
                    : order == ite::SortOrder::Date ? it::ByDate
                                                    : it::BySize;
  platform::CheckDlgButton(P().ite->dialog, it::ByName, radio == it::ByName);
  platform::CheckDlgButton(P().ite->dialog, it::ByDate, radio == it::ByDate);
  platform::CheckDlgButton(P().ite->dialog, it::BySize, radio == it::BySize);
}

// ---- The texts read from the line -----------------------------------------

void AppendText(Hwnd window, const std::string& fresh) {
  // The window may have been closed while its text still arrives; the text is then dropped.
  if (window == 0 || fresh.empty()) return;
  platform::SetDlgItemText(window, tx::Text, platform::GetDlgItemText(window, tx::Text) + fresh);
}

void CloseTextWindow(Hwnd& window) {
  if (window != 0) platform::DestroyWindow(window);
  // Compared before the handle is cleared below, as window refers to the session's own field. A
  // text still being read then has no window to go to, but it is read to its end.
  if (P().ite->textWindow == window) P().ite->textWindow = 0;
  window = 0;
}

void ShowHelp(Hwnd owner, int context) {
  platform::WinHelp(owner, (settings::ProgramDirectory() / "CORVIL.HLP").string(),
                    platform::help::Context, static_cast<uint32_t>(context));
}

void DescriptionStep(int command);

LResult TextWindowProc(Hwnd hwnd, uint16_t message, uint16_t wParam, uint32_t) {
  if (message == platform::wm::InitDialog) return 1;
  if (message != platform::wm::Command || !P().ite) return 0;
  // One procedure serves both text windows. This is a reference to the session's field, so closing
  // through it also sets that field to 0; a handle that is not the description's counts as the
  // contents window.
  Hwnd& self = hwnd == P().ite->description ? P().ite->description : P().ite->contents;
  switch (wParam) {
    case tx::AddToList:
      AddSelectedToTelelist();
      break;
    case tx::Previous:
    case tx::Next:
      DescriptionStep(wParam);
      break;
    case cmd::CopyAll:
      platform::SetClipboardText(platform::GetDlgItemText(hwnd, tx::Text),
                                 platform::TextFormat::Ansi);
      break;
    case cmd::Help:
      ShowHelp(hwnd, hwnd == P().ite->description ? kHelpDescription : kHelpContents);
      break;
    case cmd::Ok:
    case cmd::Cancel:
      CloseTextWindow(self);
      break;
    default:
      return 0;
  }
  return 1;
}

void EndText() {
  IteSession& s = *P().ite;
  s.reader.Stop();
  // Takes what arrived since the last refresh, which would otherwise not be shown.
  AppendText(s.textWindow, s.reader.TakeNew());
  ShowProgressControls(false);
  automate::LogEvent("ite: text read, " + std::to_string(s.reader.Stored()) + " bytes");
}

void StartText(uint8_t control) {
  IteSession& s = *P().ite;
  const bool description = control == kStx;
  Hwnd& window = description ? s.description : s.contents;
  const int pos = IteSelected();
  // With nothing selected the caption ends without a name.
  const std::string name = pos >= 0 ? s.listing.At(pos).name : std::string();
  if (window == 0)
    window = platform::CreateDialog(
        *P().library, description ? dlg::IteDescription : dlg::IteContents, 0, TextWindowProc);
  // Without a window no reading starts, so the bytes that follow are not claimed for a text.
  if (window == 0) return;
  platform::SetWindowText(window, (description ? "Description de " : "Contenu de ") + name);
  platform::SetDlgItemText(window, tx::Text, "");
  s.textWindow = window;
  s.reader.Start(control);
  // Both times start from now. Left at an old value, lastByteMs would make IteTick end the text at
  // once for silence.
  s.lastByteMs = s.lastShownMs = platform::MonotonicMs();
  s.countShown = 0;
  ShowProgressControls(true);
  platform::SetDlgItemBar(s.dialog, it::ProgressBar, 0, "0 octets");
}

// ---- The browser's commands -------------------------------------------------

void Close();

void OpenSelected() {
  if (IteBusy()) return;
  // The action is empty when there is nothing to open, and then nothing is sent.
  if (const auto a = ite::OpenAction(P().ite->listing, IteSelected())) IteSend(*a);
}

// 350 and 351 of the description window: the description of the previous
// or the next file.
void DescriptionStep(int command) {
  const int pos = IteSelected();
  if (pos < 0 || IteBusy()) return;
  const int next = command == tx::Previous ? pos - 1 : pos + 1;
  if (next < 0 || next >= P().ite->listing.Count()) return;
  // Going back stops in front of a directory and leaves the selection alone; going forward selects
  // the directory but does not open it.
  if (command == tx::Previous && P().ite->listing.At(next).directory) return;
  IteSelect(next);
  if (!P().ite->listing.At(next).directory) OpenSelected();
}

void SortBy(ite::SortOrder order) {
  ApplySort(order);
  RefreshList(true);
  // Kept in the default section, where OpenIteListing reads it for the next browser.
  settings::WriteIntKey(settings::DefaultSection(), str::KeyIteSort, static_cast<int16_t>(order));
}

LResult IteProc(Hwnd, uint16_t message, uint16_t wParam, uint32_t lParam) {
  if (!P().ite) return 0;
  if (message == platform::wm::InitDialog) return 1;
  if (message == platform::wm::VKeyToItem) {
    const int found = P().ite->listing.FindByKey(IteSelected(), static_cast<char>(wParam));
    if (found >= 0) IteSelect(found);
    // For a list box, -2 means that the key has been dealt with, so it makes no selection of its
    // own.
    return -2;
  }
  if (message != platform::wm::Command) return 0;
  const int pos = IteSelected();
  switch (wParam) {
    case it::Files:
      if (platform::HighWord(lParam) == platform::notify::DoubleClick)
        OpenSelected();
      else if (platform::HighWord(lParam) == platform::notify::SelChange)
        ShowItem(pos);
      break;
    case it::Open:
      OpenSelected();
      break;
    case it::Transfer:
      if (!IteBusy())
        if (const auto a = ite::TransferAction(P().ite->listing, pos)) IteSend(*a);
      // The keyboard goes back to the list, whether or not anything was sent.
      platform::SetDlgItemFocus(P().ite->dialog, it::Files);
      break;
    case it::Contents:
      if (!IteBusy())
        if (const auto a = ite::ContentsAction(P().ite->listing, pos)) IteSend(*a);
      break;
    case it::Comments:
      if (!IteBusy()) IteSend(ite::CommentsAction());
      break;
    case it::ByName:
      SortBy(ite::SortOrder::Name);
      break;
    case it::ByDate:
      SortBy(ite::SortOrder::Date);
      break;
    case it::BySize:
      SortBy(ite::SortOrder::Size);
      break;
    case it::AddToList:
      AddSelectedToTelelist();
      break;
    case cmd::WorkDir:
      // Passed on to the main window, which handles the working directory command.
      platform::PostMessage(P().window, platform::wm::Command, cmd::WorkDir, 0);
      break;
    case tx::Previous:
    case tx::Next:
      DescriptionStep(wParam);
      break;
    case cmd::Help:
      ShowHelp(P().ite->dialog, kHelpIte);
      break;
    case cmd::Cancel:
      // The system close: the server's page comes back, or the transfer stops.
      if (shell::TransferRunning())
        CancelRunningTransfer();
      else
        Close();
      break;
    default:
      return 0;
  }
  return 1;
}

// Closing when idle: the screen cleared (which closes the browser), then '*'
// and SOMMAIRE so that the server shows its page again.
void Close() {
  if (!P().ite || P().ite->reader.Reading()) return;
  commands::RunCommand(cmd::ClearScreen, 0);
  // Does nothing when clearing the screen has already closed the browser. The session may be gone
  // from here on, which IteSend does not mind as it uses only the port and the main window.
  CloseIte();
  IteSend(ite::CloseAction());
}

// The listing file named by the DAX worker, in the ITE work directory.
bool ReadListing(ite::Listing& listing, std::string& refusal) {
  transfer::TransferHost* host = Transfers();
  // Without a transfer host the name is empty, which IteDirectoryPath refuses like a bad name.
  const std::string name = host ? host->IteFileName() : std::string();
  const std::string path = IteDirectoryPath(name);
  if (path.empty()) {
    automate::LogEvent("ite: listing name refused: " + charset::Cp1252ToUtf8(name));
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    automate::LogEvent("ite: no listing " + path);
    return false;
  }
  // One record more than the browser holds tells an oversized file.
  std::string bytes((ite::kMaxRecords + 1) * ite::kRecordSize, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Cut to what was really read, as a file shorter than the buffer is the normal case.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  const ite::ListingError e = listing.Load(bytes, static_cast<int64_t>(std::time(nullptr)));
  if (e == ite::ListingError::None) return true;
  automate::LogEvent(std::string("ite: listing refused: ") + ite::ListingErrorText(e));
  // An empty listing opens nothing, as a missing one.
  if (e != ite::ListingError::Empty) refusal = ite::ListingErrorText(e);
  return false;
}

}  // namespace

void OpenIteListing() {
  Program& p = P();
  if (!p.library) return;
  // Loaded into a local first, so a refused file leaves an open browser with the listing it had.
  ite::Listing listing;
  std::string refusal;
  if (!ReadListing(listing, refusal)) {
    if (!refusal.empty())
      platform::MessageBox(P().ite ? P().ite->dialog : p.window, Ansi(refusal.c_str()),
                           p.program_name, platform::mb::Ok | platform::mb::IconStop);
    return;
  }
  // A later listing, such as that of another directory, reuses the open windows; only the first
  // creates them and hides the main window.
  const bool fresh = !P().ite;
  if (fresh) {
    P().ite = std::make_unique<IteSession>();
    const int sort = settings::ReadIntKey(settings::DefaultSection(), str::KeyIteSort, 1);
    // 0 is by name and 2 by size; 1, a missing key and other values all sort by date.
    P().ite->sort = sort == 0   ? ite::SortOrder::Name
                    : sort == 2 ? ite::SortOrder::Size
                                : ite::SortOrder::Date;
  }
  IteSession& s = *P().ite;
  s.listing = std::move(listing);
  if (fresh) {
    platform::ShowWindow(p.window, platform::ShowCommand::Minimize);
    platform::ShowWindow(p.window, platform::ShowCommand::Hide);
    const int templateId = platform::ScreenSize().width <= kWideScreen ? dlg::Ite : dlg::IteLarge;
    s.dialog = platform::CreateDialog(*p.library, templateId, 0, IteProc);
    if (s.dialog == 0) {
      // Undoes the start: without this the session would count as open and the main window would
      // stay hidden.
      P().ite.reset();
      platform::ShowWindow(p.window, platform::ShowCommand::Normal);
      return;
    }
    p.ite_open = true;
    automate::LogEvent("ite: open, template " + std::to_string(templateId));
  }
  ApplySort(s.sort);
  ShowProgressControls(false);
  // Read before the new title replaces it, as RefreshList needs the old one to choose the selected
  // line.
  s.previousTitle = platform::GetDlgItemText(s.dialog, it::Title);
  if (transfer::TransferHost* host = Transfers(); host && !host->IteTitle().empty())
    platform::SetDlgItemText(s.dialog, it::Title, host->IteTitle());
  RefreshList(false);
  if (transfer::TransferHost* host = Transfers()) host->ClearIteFileName();
  automate::LogEvent("ite: listing of " + std::to_string(s.listing.Count() - 1) + " items");
}

void CloseIte() {
  // The flag stops a second call that arrives while the windows are being destroyed, which would
  // otherwise work on a session half taken down.
  if (!P().ite || P().ite_closing) return;
  P().ite_closing = true;
  IteSession& s = *P().ite;
  // The windows go before the session, whose handles this loop reads and clears nowhere else.
  // P().ite is reset right after, so s must not be used below.
  for (Hwnd* w : {&s.description, &s.contents, &s.telelist, &s.dialog})
    if (*w != 0) platform::DestroyWindow(*w);
  P().ite.reset();
  Program& p = P();
  p.ite_open = false;
  platform::ShowWindow(p.window, platform::ShowCommand::Normal);
  automate::LogEvent("ite: closed");
  P().ite_closing = false;
}

bool IteOpen() { return P().ite != nullptr; }

void IteControlByte(uint8_t control) {
  // While a text is being read, these bytes do not start another one.
  if (!P().ite || P().ite->reader.Reading()) return;
  if (control == kStx || control == kAck) StartText(control);
}

// Test this before each call of IteReceivedByte, which uses the session without checking that it
// exists. It is true while a text is read and while the line is awaited to go quiet.
bool IteTakesReceivedBytes() {
  return P().ite && (P().ite->reader.Reading() || P().ite->waitingQuiet);
}

void IteReceivedByte(uint8_t byte) {
  IteSession& s = *P().ite;
  const uint64_t now = platform::MonotonicMs();
  // Set even for bytes that are dropped below, so each one starts the wait for silence again.
  s.lastByteMs = now;
  if (s.waitingQuiet) return;  // what comes before the line goes quiet is dropped
  const bool more = s.reader.Feed(byte);
  // The count is refreshed in steps of at least 15 bytes: first at 15, then at 30, not for each
  // byte. The bar itself stays at 0.
  if (s.reader.Stored() >= s.countShown + 15) {
    s.countShown = s.reader.Stored();
    platform::SetDlgItemBar(s.dialog, it::ProgressBar, 0, std::to_string(s.countShown) + " octets");
  }
  // Fresh text is added only at a line end and at most every 500 ms: a line ending 300 ms after
  // the last refresh waits, and one ending at 520 ms brings both.
  if ((byte == '\r' || byte == '\n') && now - s.lastShownMs >= kTextShowEveryMs) {
    s.lastShownMs = now;
    AppendText(s.textWindow, s.reader.TakeNew());
  }
  if (!more) EndText();
}

void IteTick() {
  if (!P().ite) return;
  IteSession& s = *P().ite;
  const uint64_t now = platform::MonotonicMs();
  // This ends a text whose closing byte never came, after 3000 ms without a byte.
  if (s.reader.Reading() && now - s.lastByteMs >= kTextSilenceMs) EndText();
  if (s.waitingQuiet && now - s.lastByteMs >= kQuietBeforeNextMs) {
    // Cleared before the next file is asked for, as the received bytes would otherwise go on being
    // dropped.
    s.waitingQuiet = false;
    TelelistNext();
  }
}

void IteProgress(long done, long size) {
  if (!P().ite || size <= 0) return;
  ShowProgressControls(true);
  // Widened before the multiplication: 3,000,000 bytes times 1000 does not fit in a 32-bit long.
  // 50,000 of 200,000 bytes gives 250. A size of 0 has already returned above.
  const long long permille = static_cast<long long>(done) * 1000 / size;
  platform::SetDlgItemBar(P().ite->dialog, it::ProgressBar, static_cast<int>(permille),
                          transfer::PercentText(done, size));
}

void IteTransferEnded() {
  if (!P().ite) return;
  ShowProgressControls(false);
  if (P().ite->telelistRunning) {
    P().ite->waitingQuiet = true;
    // The quiet time counts from the end of the transfer, even if no further byte arrives.
    P().ite->lastByteMs = platform::MonotonicMs();
  }
}

bool IteDialogMessage(const platform::Message& msg) {
  if (!P().ite) return false;
  // The handles are copied into the list before the loop, so it does not go back to the session
  // after a message that closed the browser. The first window to take the message ends the search,
  // and true tells the caller that it has been handled.
  for (const Hwnd w : {P().ite->dialog, P().ite->description, P().ite->contents, P().ite->telelist})
    if (w != 0 && platform::IsDialogMessage(w, msg)) return true;
  return false;
}

}  // namespace corvil::shell
