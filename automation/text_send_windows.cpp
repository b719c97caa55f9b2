/*
 * Shows the three windows of a text sending: the parameters dialog, the file chooser and the
 * progress window. The parameters dialog edits a copy. Its option tables decide which fields are
 * live, its setup fills the controls from the copy, and OK reads them back through checks that
 * either name the control to correct or store everything and end the dialog, after which the
 * caller's parameters are replaced. The chooser hands its parameters button to a callback from the
 * caller. The progress window is modeless; opened while the main window is an icon, it is created
 * later, when MainWindowRestored is called.
 */
#include "automation/text_send_windows.h"

#include <array>
#include <filesystem>
#include <optional>
#include <system_error>

#include "resources/ids.h"
#include "shell/platform/dialog.h"
#include "shell/platform/file_chooser.h"
#include "shell/platform/keyboard.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/resource_library.h"
#include "shell/platform/window.h"

namespace corvil::automation {
namespace {

namespace ts = ctl::textsend;
using settings::TextSendParams;

constexpr int kParametersHelp = 13;
constexpr int kChooserHelp = 6;
// Limit Init sets on the three reply fields and the three sign strings; the checks after OK do not
// measure the length again.
constexpr int kMaxText = 31;

// The three groups of signs: each option with the fields it enables.
struct Option {
  int id;
  // The order matters: Choose puts the focus on fields[0] when the option is clicked.
  std::array<int, 3> fields;  // 0: none
};
// The first and last rows of each table give Choose the id range of the radio group, so rows
// cannot be reordered freely.
constexpr std::array<Option, 3> kLineOptions = {{
    {ts::LineByCursor, {ts::LineColumn, 0, 0}},
    {ts::LineByString, {ts::LineString, ts::LineStringCol, 0}},
    {ts::LineByWait, {ts::WaitTenths, 0, 0}},
}};
// EndNoCursorMove has no field of its own but still needs a reply, unlike EndNone.
constexpr std::array<Option, 4> kEndOptions = {{
    {ts::EndNone, {0, 0, 0}},
    {ts::EndNoCursorMove, {0, 0, 0}},
    {ts::EndByCursor, {ts::EndRow, ts::EndColumn, 0}},
    {ts::EndByString, {ts::EndString, ts::EndStringRow, ts::EndStringCol}},
}};
constexpr std::array<Option, 3> kPageOptions = {{
    {ts::PageNone, {0, 0, 0}},
    {ts::PageByCursor, {ts::PageRow, ts::PageColumn, 0}},
    {ts::PageByString, {ts::PageString, ts::PageStringRow, ts::PageStringCol}},
}};

// The reply lists: "<Rien>" or an empty item, then every token.
void FillReplyList(const WindowContext& w, platform::Hwnd h, int id, const std::string& first) {
  platform::ListAddString(h, id, first);
  // A token is its string resource in braces, put after the last item so that `first` stays item
  // 0, the one selected at the end.
  const auto token = [&](int s) { platform::ListInsertString(h, id, -1, "{" + w.Text(s) + "}"); };
  // The loops walk the ids by number, so an id added between the two bounds appears in all three
  // reply lists.
  for (int s = str::special::Envoi; s <= str::special::Dc4; ++s) token(s);
  token(str::Del);
  for (int s = str::special::Dle; s <= str::special::Vt; ++s) token(s);
  platform::ListSetCurSel(h, id, 0);
}

// A numeric field: decimal digits only, anything else is empty.
std::optional<int16_t> Number(platform::Hwnd h, int id) {
  const std::string text = platform::GetDlgItemText(h, id);
  // Five digits make 99999 at most, so the sum cannot overflow before the range test. Leading
  // zeros count: 00012 gives 12, but 000012 is refused.
  if (text.empty() || text.size() > 5) return std::nullopt;
  long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  // The cast is exact up to here: 32767 passes, 32768 gives no value. Zero is a value, and callers
  // that cannot take it test for it themselves.
  if (v > 32767) return std::nullopt;
  return static_cast<int16_t>(v);
}

// State and message handling of the parameters dialog. It holds references to the window context
// and the parameters, so both must outlive the dialog.
class ParametersDialog {
 public:
  ParametersDialog(const WindowContext& w, TextSendParams& params) : w_(w), p_(params) {}

  platform::LResult Proc(platform::Hwnd h, uint16_t msg, uint16_t wp, uint32_t lp) {
    switch (msg) {
      case platform::wm::InitDialog:
        Init(h);
        return 1;
      case platform::wm::Command:
        // The high word carries the notification code, which Command needs to recognise a click.
        Command(h, wp, static_cast<uint16_t>(lp >> 16));
        return 1;
      default:
        return 0;
    }
  }

 private:
  // Null for an id outside the group; Command relies on this to tell which group a click belongs
  // to.
  template <size_t N>
  static const Option* Find(const std::array<Option, N>& group, int id) {
    for (const Option& o : group)
      if (o.id == id) return &o;
    return nullptr;
  }

  // Checks one option, enables its fields and greys those of the rest of the group. A replyList of
  // 0 marks the line group, whose reply stays available whatever the option. Init passes focus as
  // false; a click passes true.
  template <size_t N>
  void Choose(platform::Hwnd h, const std::array<Option, N>& group, int id, int replyList,
              bool focus) {
    platform::CheckRadioButton(h, group.front().id, group.back().id, id);
    for (const Option& o : group)
      for (int f : o.fields)
        if (f != 0) platform::EnableDlgItem(h, f, o.id == id);
    // Both ids are tested whatever the group, which relies on option ids being distinct across the
    // groups.
    const bool none = id == ts::EndNone || id == ts::PageNone;
    if (replyList != 0) platform::EnableDlgItem(h, replyList, !none);
    if (!focus || none) return;
    const Option* chosen = Find(group, id);
    // EndByCursor leads to EndRow; EndNoCursorMove has no field, so the focus goes to its reply
    // list.
    const int first = chosen && chosen->fields[0] != 0 ? chosen->fields[0] : replyList;
    if (first != 0) platform::SetDlgItemFocus(h, first);
  }

  // Needed besides Choose because Init may pick no line option at all, and the fields of that
  // group must then stay grey.
  template <size_t N>
  static void DisableFields(platform::Hwnd h, const std::array<Option, N>& group) {
    for (const Option& o : group)
      for (int f : o.fields)
        if (f != 0) platform::EnableDlgItem(h, f, false);
  }

  // Leaves the field blank for an unset value. Callers treat row -1 and column 0 as unset, so row
  // 0 is displayed.
  static void ShowNumber(platform::Hwnd h, int id, int value, bool shown) {
    if (shown) platform::SetDlgItemInt(h, id, value);
  }

  // The lists are filled before any stored value is shown, because FillReplyList selects item 0
  // and would otherwise replace the stored reply.
  void Init(platform::Hwnd h) {
    FillReplyList(w_, h, ts::LineReply, w_.Text(str::NothingItem));
    FillReplyList(w_, h, ts::EndReply, "");
    FillReplyList(w_, h, ts::PageReply, "");
    for (int id : {ts::LineReply, ts::EndReply, ts::PageReply, ts::LineString, ts::EndString,
                   ts::PageString})
      platform::LimitDlgItemText(h, id, kMaxText);
    for (int id : {ts::EndReply, ts::PageReply}) platform::EnableDlgItem(h, id, false);
    DisableFields(h, kLineOptions);
    DisableFields(h, kEndOptions);
    DisableFields(h, kPageOptions);

    platform::SetDlgItemText(h, ts::LineReply, p_.line_reply);
    platform::CheckDlgButton(h, ts::SplitLine, p_.split_line ? 1 : 0);

    // The first value set wins: wait, then column, then string. With none set, no button is
    // checked.
    if (p_.wait_line != 0) {
      Choose(h, kLineOptions, ts::LineByWait, 0, false);
      platform::SetDlgItemInt(h, ts::WaitTenths, p_.wait_line);
    } else if (p_.line_column != 0) {
      Choose(h, kLineOptions, ts::LineByCursor, 0, false);
      platform::SetDlgItemInt(h, ts::LineColumn, p_.line_column);
    } else if (!p_.line_string.empty()) {
      Choose(h, kLineOptions, ts::LineByString, 0, false);
      platform::SetDlgItemText(h, ts::LineString, p_.line_string);
      ShowNumber(h, ts::LineStringCol, p_.line_string_col, p_.line_string_col != 0);
    }

    // Same principle, with row -1 and column 0 meaning unset: row 0 with column 0 still selects
    // the cursor option.
    if (p_.no_cursor_move) {
      Choose(h, kEndOptions, ts::EndNoCursorMove, ts::EndReply, false);
    } else if (p_.end_row >= 0 || p_.end_column != 0) {
      Choose(h, kEndOptions, ts::EndByCursor, ts::EndReply, false);
      ShowNumber(h, ts::EndRow, p_.end_row, p_.end_row >= 0);
      ShowNumber(h, ts::EndColumn, p_.end_column, p_.end_column != 0);
    } else if (!p_.end_string.empty()) {
      Choose(h, kEndOptions, ts::EndByString, ts::EndReply, false);
      platform::SetDlgItemText(h, ts::EndString, p_.end_string);
      ShowNumber(h, ts::EndStringRow, p_.end_string_row, p_.end_string_row >= 0);
      ShowNumber(h, ts::EndStringCol, p_.end_string_col, p_.end_string_col != 0);
    } else {
      Choose(h, kEndOptions, ts::EndNone, ts::EndReply, false);
      // The reply list is greyed here, so the copy loses its reply too and the field is shown
      // blank.
      p_.end_reply.clear();
    }
    platform::SetDlgItemText(h, ts::EndReply, p_.end_reply);

    if (p_.page_row >= 0 || p_.page_column != 0) {
      Choose(h, kPageOptions, ts::PageByCursor, ts::PageReply, false);
      ShowNumber(h, ts::PageRow, p_.page_row, p_.page_row >= 0);
      ShowNumber(h, ts::PageColumn, p_.page_column, p_.page_column != 0);
    } else if (!p_.page_string.empty()) {
      Choose(h, kPageOptions, ts::PageByString, ts::PageReply, false);
      platform::SetDlgItemText(h, ts::PageString, p_.page_string);
      ShowNumber(h, ts::PageStringRow, p_.page_string_row, p_.page_string_row >= 0);
      ShowNumber(h, ts::PageStringCol, p_.page_string_col, p_.page_string_col != 0);
    } else {
      Choose(h, kPageOptions, ts::PageNone, ts::PageReply, false);
      p_.page_reply.clear();
    }
    platform::SetDlgItemText(h, ts::PageReply, p_.page_reply);
  }

  void Command(platform::Hwnd h, uint16_t id, uint16_t code) {
    // Ids found in no table, such as OK, fall through to the switch, which ignores the
    // notification code.
    if (code == platform::notify::Clicked) {
      if (Find(kLineOptions, id)) return Choose(h, kLineOptions, id, 0, true);
      if (Find(kEndOptions, id)) return Choose(h, kEndOptions, id, ts::EndReply, true);
      if (Find(kPageOptions, id)) return Choose(h, kPageOptions, id, ts::PageReply, true);
    }
    switch (id) {
      case cmd::Ok:
        // A failed check keeps the dialog open with p_ unchanged. The results 1 and 0 are what
        // EditSendParameters reads as OK and Cancel.
        if (const int failed = Check(h); failed != 0)
          platform::SetDlgItemFocus(h, failed);
        else
          platform::EndDialog(h, 1);
        return;
      case cmd::Cancel:
        platform::EndDialog(h, 0);
        return;
      case cmd::Help:
        w_.Help(kParametersHelp);
        return;
      default:
        return;
    }
  }

  static bool Checked(platform::Hwnd h, int id) { return platform::IsDlgButtonChecked(h, id) == 1; }

  // The values of the dialog into a copy of the parameters, kept only when
  // every check passes; the control to correct, or 0.
  int Check(platform::Hwnd h) {
    // Starting from p_ rather than from blanks keeps the stored values of a group in which no
    // button is checked.
    TextSendParams p = p_;
    p.line_reply = platform::GetDlgItemText(h, ts::LineReply);
    // The line reply is mandatory; sending none is a list item of its own, not a blank field.
    if (p.line_reply.empty()) return ts::LineReply;
    // Both replies must be read before the checks below, which test them or clear them.
    p.end_reply = platform::GetDlgItemText(h, ts::EndReply);
    p.page_reply = platform::GetDlgItemText(h, ts::PageReply);
    p.split_line = Checked(h, ts::SplitLine);

    // The checks write into p as they go, so a failure may leave it half changed; returning before
    // the assignment drops it.
    if (const int failed = CheckLineEnd(h, p); failed != 0) return failed;
    if (const int failed = CheckPageEnd(h, p); failed != 0) return failed;
    if (const int failed = CheckPageChange(h, p); failed != 0) return failed;
    p_ = p;
    return 0;
  }

  static int CheckLineEnd(platform::Hwnd h, TextSendParams& p) {
    if (Checked(h, ts::LineByWait)) {
      const std::optional<int16_t> wait = Number(h, ts::WaitTenths);
      if (wait.value_or(0) != 0) {
        p.wait_line = *wait;
        p.line_column = 0;
        p.line_string.clear();
        p.line_string_col = 0;
      }
      if (p.wait_line == 0) return ts::WaitTenths;
    } else if (Checked(h, ts::LineByCursor)) {
      const std::optional<int16_t> column = Number(h, ts::LineColumn);
      // Blank, non-numeric and 0 all end here, since 0 means no column.
      if (column.value_or(0) == 0) return ts::LineColumn;
      p.line_column = *column;
      // Init and the sender both look at the wait first, so a leftover wait of 20 would win over a
      // new column of 40.
      p.wait_line = 0;
      p.line_string.clear();
      p.line_string_col = 0;
    } else if (Checked(h, ts::LineByString)) {
      const std::string text = platform::GetDlgItemText(h, ts::LineString);
      if (text.empty()) return ts::LineString;
      p.line_string = text;
      p.wait_line = 0;
      p.line_column = 0;
      const std::optional<int16_t> column = Number(h, ts::LineStringCol);
      p.line_string_col = column.value_or(0);
      if (p.line_string_col == 0) return ts::LineStringCol;
    }
    return 0;
  }

  static int CheckPageEnd(platform::Hwnd h, TextSendParams& p) {
    // Resets the signs but not end_reply, which Check has already read and which the chosen option
    // still needs.
    const auto clearAll = [&p] {
      p.no_cursor_move = false;
      p.end_row = -1;
      p.end_column = 0;
      p.end_string.clear();
      p.end_string_row = -1;
      p.end_string_col = 0;
    };
    if (Checked(h, ts::EndNone)) {
      clearAll();
      p.end_reply.clear();
    } else if (Checked(h, ts::EndNoCursorMove)) {
      clearAll();
      p.no_cursor_move = true;
      if (p.end_reply.empty()) return ts::EndReply;
    } else if (Checked(h, ts::EndByCursor)) {
      const std::optional<int16_t> row = Number(h, ts::EndRow);
      const std::optional<int16_t> column = Number(h, ts::EndColumn);
      // With both fields blank nothing is cleared, but the row becomes -1 and is refused below, so
      // this copy is never stored.
      if (row || column) clearAll();
      p.end_row = row.value_or(-1);
      p.end_column = column.value_or(0);
      if (p.end_reply.empty()) return ts::EndReply;
      // Row 0 with column 1 passes. Row 24 with a blank column gives column 0, and the focus goes
      // to EndColumn.
      if (p.end_row < 0) return ts::EndRow;
      if (p.end_column == 0) return ts::EndColumn;
    } else if (Checked(h, ts::EndByString)) {
      const std::string text = platform::GetDlgItemText(h, ts::EndString);
      if (!text.empty()) {
        clearAll();
        p.end_string = text;
        // A blank row becomes -1 and is refused below, while a typed 0 is accepted.
        p.end_string_row = Number(h, ts::EndStringRow).value_or(-1);
        p.end_string_col = Number(h, ts::EndStringCol).value_or(0);
      }
      if (p.end_reply.empty()) return ts::EndReply;
      if (text.empty()) return ts::EndString;
      if (p.end_string_row < 0) return ts::EndStringRow;
      if (p.end_string_col == 0) return ts::EndStringCol;
    }
    return 0;
  }

  // Follows CheckPageEnd for the page change, without a no-cursor-move option. It touches the page
  // values alone, so the end signs accepted just before are kept.
  static int CheckPageChange(platform::Hwnd h, TextSendParams& p) {
    const auto clearAll = [&p] {
      p.page_row = -1;
      p.page_column = 0;
      p.page_string.clear();
      p.page_string_row = -1;
      p.page_string_col = 0;
    };
    if (Checked(h, ts::PageNone)) {
      clearAll();
      p.page_reply.clear();
    } else if (Checked(h, ts::PageByCursor)) {
      const std::optional<int16_t> row = Number(h, ts::PageRow);
      const std::optional<int16_t> column = Number(h, ts::PageColumn);
      if (row || column) clearAll();
      p.page_row = row.value_or(-1);
      p.page_column = column.value_or(0);
      // The reply is tested before the position, so with everything blank the focus goes to the
      // reply list first.
      if (p.page_reply.empty()) return ts::PageReply;
      if (p.page_row < 0) return ts::PageRow;
      if (p.page_column == 0) return ts::PageColumn;
    } else if (Checked(h, ts::PageByString)) {
      const std::string text = platform::GetDlgItemText(h, ts::PageString);
      if (!text.empty()) {
        clearAll();
        p.page_string = text;
        p.page_string_row = Number(h, ts::PageStringRow).value_or(-1);
        p.page_string_col = Number(h, ts::PageStringCol).value_or(0);
      }
      if (p.page_reply.empty()) return ts::PageReply;
      if (text.empty()) return ts::PageString;
      if (p.page_string_row < 0) return ts::PageStringRow;
      if (p.page_string_col == 0) return ts::PageStringCol;
    }
    return 0;
  }

  const WindowContext& w_;
  // The copy made by EditSendParameters. Init may clear its replies; after that, a fully passed
  // Check is what writes it.
  TextSendParams& p_;
};

}  // namespace

bool EditSendParameters(const WindowContext& windows, platform::Hwnd owner,
                        TextSendParams& params) {
  if (windows.library == nullptr) return false;
  // Init can already clear replies, so working on params directly would change them even when the
  // user cancels.
  TextSendParams working = params;
  ParametersDialog dialog(windows, working);
  const int result = platform::DialogBox(*windows.library, dlg::TextSendParameters, owner,
                                         [&dialog](platform::Hwnd h, uint16_t m, uint16_t w,
                                                   uint32_t l) { return dialog.Proc(h, m, w, l); });
  // Anything but 1 drops the copy, not just the 0 of Cancel.
  if (result != 1) return false;
  params = working;
  return true;
}

std::string ChooseTextFile(const WindowContext& windows, TextFileChoice& choice,
                           const std::function<void(platform::Hwnd)>& editParameters) {
  platform::FileChooser c;
  c.owner = windows.main;
  c.title = windows.Text(str::TitleFileToSend);
  c.filter = windows.Text(str::FilterText);
  std::error_code error;
  // This overload reports failure through `error` instead of throwing; the path is then empty and
  // so is the starting directory.
  c.directory =
      choice.folder.empty() ? std::filesystem::current_path(error).string() : choice.folder;
  c.fileName = choice.name;
  c.defaultExtension = "txt";
  c.mustExist = true;
  c.showHelp = true;
  c.acceptDrops = true;
  if (windows.library) {
    c.layout = windows.library->FindDialog(dlg::FileToSend);
    c.library = windows.library;
  }
  // Capturing by reference relies on the hook running while RunFileChooser has not yet returned. 1
  // marks a command as handled here.
  c.hook = [&windows, &editParameters](platform::Hwnd h, uint16_t msg, uint16_t wp,
                                       uint32_t) -> platform::LResult {
    if (msg != platform::wm::Command) return 0;
    if (wp == ctl::filetosend::Parameters) {
      if (editParameters) editParameters(h);
      return 1;
    }
    if (wp == cmd::Help) {
      windows.Help(kChooserHelp);
      return 1;
    }
    return 0;
  };
  // Returning before `choice` is touched keeps the previous folder and name after a cancel.
  if (!platform::RunFileChooser(c)) return {};
  const std::filesystem::path chosen(c.path);
  // The next call starts from here: /srv/notes.txt leaves /srv and notes.txt.
  choice.folder = chosen.parent_path().string();
  choice.name = chosen.filename().string();
  return c.path;
}

void TextSendWindow::Open(const WindowContext& windows, std::function<void()> stop) {
  // Closes a window left from an earlier Open, so one object never holds two. The context is then
  // kept by address and must outlive its use here.
  Close();
  windows_ = &windows;
  stop_ = std::move(stop);
  if (platform::IsIconic(windows.main)) {
    deferred_ = true;
    return;
  }
  Create();
}

void TextSendWindow::Create() {
  // Cleared before the library test, so a failed creation is not tried again at the next restore.
  deferred_ = false;
  if (windows_ == nullptr || windows_->library == nullptr) return;
  // The callback holds `this`, which is why the object cannot be copied and its destructor closes
  // the window. Stopping does not close it; that is left to Close.
  hwnd_ = platform::CreateDialog(
      *windows_->library, dlg::TextSending, windows_->main,
      [this](platform::Hwnd, uint16_t msg, uint16_t wp, uint32_t) -> platform::LResult {
        if (msg == platform::wm::InitDialog) return 1;
        // "Arrêter" and the system close both give 2.
        if (msg == platform::wm::Command && wp == cmd::Cancel && stop_) stop_();
        return msg == platform::wm::Command ? 1 : 0;
      });
}

void TextSendWindow::Close() {
  // A sending that ends while the main window is still an icon must not bring up its window on
  // restore.
  deferred_ = false;
  if (hwnd_ == 0) return;
  const platform::Hwnd h = hwnd_;
  // Zeroed before the destruction, so a Close called again meanwhile returns at the test above.
  // The window may also be gone already, hence IsWindow.
  hwnd_ = 0;
  if (platform::IsWindow(h)) platform::DestroyWindow(h);
}

void TextSendWindow::MainWindowRestored() {
  // Create resets the flag, so further restores do not make a second window.
  if (deferred_) Create();
}

}  // namespace corvil::automation
