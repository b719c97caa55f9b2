// Dialog 21 "Paramètres d'envoi des fichiers texte": what it shows for the
// parameters it is given, and what its OK keeps, refuses or leaves alone.
#include "automation/text_send_windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "resources/ids.h"
#include "shell/platform/automation_hooks.h"
#include "shell/platform/dialog.h"
#include "shell/platform/main_window.h"
#include "tests/shell/platform/windows_fixture.h"

namespace corvil::automation {
namespace {

namespace pa = platform::automation;
namespace ts = ctl::textsend;
using platform::Hwnd;
using settings::TextSendParams;

// Each test opens the dialog over its own parameters through Edit, which returns what
// EditSendParameters returned: true after an accepted OK, false after Cancel.
class SendParametersTest : public platform::WindowsTest {
 protected:
  void SetUp() override {
    ASSERT_NE(library, nullptr);
    main = platform::CreateMainWindow("Corvil", platform::DefWindowProc);
    made.push_back(main);
    platform::ShowWindow(main, platform::ShowCommand::Normal);
    windows = WindowContext{main, library.get(), "CORVIL.HLP"};
  }

  // Runs the dialog over `params` with `act` applied once it is open; the
  // dump of the dialog as it opened and the result.
  bool Edit(TextSendParams& params, std::function<void(Hwnd)> act, std::string* dump = nullptr) {
    // The step is queued before the call below because that call returns only once the dialog is
    // answered. It copies act and the dump pointer, so the caller's string must outlive the call.
    // It returns false while the dialog is not up yet.
    Steps({[=] {
      const Hwnd h = pa::FindDialog(dlg::TextSendParameters);
      if (h == 0) return false;
      // Dumped before act, since act usually closes the dialog.
      if (dump) *dump = pa::DumpDialog(h);
      act(h);
      return true;
    }});
    return EditSendParameters(windows, main, params);
  }

  // A plain substring search, so an expected line may stop early: 215 edit "1" enabled says
  // nothing of the words that follow it.
  static bool Has(const std::string& dump, const std::string& line) {
    return dump.find(line) != std::string::npos;
  }

  Hwnd main = 0;
  WindowContext windows;
};

// Each case opens the dialog, compares its dump and cancels. Between them they cover the line
// signs by cursor and by wait, the end of text with no detection and by cursor, and the page with
// no detection and by string.
TEST_F(SendParametersTest, ShowsEachGroupsSignWithItsFields) {
  TextSendParams byCursor;  // as read for a server without keys
  byCursor.line_reply = "{CR}";
  byCursor.line_column = 1;
  TextSendParams others = byCursor;
  // Column 0 switches the cursor sign off, so the wait of 7 decides: radio 214 is checked, 211
  // shows 7, and 215 is empty and disabled instead of showing 0.
  others.line_column = 0;
  others.wait_line = 7;
  // Unlike line_column, 0 here is a position: radio 232 must be checked and 235 must show 0.
  others.end_row = 0;  // row 0 is a row
  others.end_column = 40;
  others.end_reply = "{SUITE}";
  others.page_string = "Page";
  others.page_string_row = 24;
  others.page_string_col = 1;
  others.page_reply = "{FF}";
  others.split_line = false;
  // The expected text is UTF-8. A literal is split after \xA9 where a c follows, because c is a
  // hex digit and the escape would swallow it.
  const struct {
    TextSendParams params;
    std::vector<std::string> lines;
  } cases[] = {
      {byCursor,
       {"201 combo \"{CR}\" enabled",
        "202 checkbox \"&D\xC3\xA9"
        "couper les lignes\" enabled visible checked",
        "212 radio \"D\xC3\xA9placement du curseur\" enabled visible checked",
        "215 edit \"1\" enabled", "216 edit \"\" disabled", "211 edit \"\" disabled",
        "230 radio \"Pas de d\xC3\xA9tection\" enabled visible checked", "235 edit \"\" disabled",
        "239 combo \"\" disabled", "220 radio \"Pas de d\xC3\xA9tection\" enabled visible checked",
        "228 combo \"\" disabled"}},
      {others,
       {"202 checkbox \"&D\xC3\xA9"
        "couper les lignes\" enabled visible unchecked",
        "214 radio \"Attendre :\" enabled visible checked", "211 edit \"7\" enabled",
        "215 edit \"\" disabled",
        "232 radio \"D\xC3\xA9placement du curseur\" enabled visible checked",
        "235 edit \"0\" enabled", "234 edit \"40\" enabled", "236 edit \"\" disabled",
        "239 combo \"{SUITE}\" enabled", "222 radio \"Cha\xC3\xAEne :\" enabled visible checked",
        "225 edit \"Page\" enabled", "227 edit \"24\" enabled", "226 edit \"1\" enabled",
        "224 edit \"\" disabled", "228 combo \"{FF}\" enabled"}},
  };
  for (const auto& c : cases) {
    TextSendParams p = c.params;
    std::string dump;
    int items = 0;
    EXPECT_FALSE(Edit(
        p,
        [&](Hwnd h) {
          // Counted inside the step, because the list goes away with the dialog.
          items = platform::ListGetCount(h, ts::LineReply);
          pa::Press(h, cmd::Cancel);
        },
        &dump));
    EXPECT_EQ(items, 50);
    for (const std::string& line : c.lines) EXPECT_TRUE(Has(dump, line)) << line << "\n" << dump;
    EXPECT_EQ(p, c.params);
  }
}

// Starts with a cursor sign for the line and another for the page, then picks other signs.
// Comparing whole objects shows that the fields of a sign no longer chosen go back to their
// defaults.
TEST_F(SendParametersTest, OkKeepsTheSignsChosenAndClearsTheOthers) {
  TextSendParams p;
  p.line_reply = "{SUITE}";
  p.line_column = 1;
  p.page_row = 3;
  p.page_column = 2;
  p.page_reply = "x";
  EXPECT_TRUE(Edit(p, [](Hwnd h) {
    pa::SetText(h, ts::LineReply, "{SUITE 2}");
    pa::Check(h, ts::SplitLine, false);
    // The radio comes before its fields, as for a user: the fields of a sign that is not chosen
    // are disabled.
    pa::Check(h, ts::LineByString, true);
    pa::SetText(h, ts::LineString, "OK>");
    pa::SetText(h, ts::LineStringCol, "2");
    pa::Check(h, ts::EndByString, true);
    pa::SetText(h, ts::EndString, "Suite");
    pa::SetText(h, ts::EndStringRow, "24");
    pa::SetText(h, ts::EndStringCol, "35");
    pa::SetText(h, ts::EndReply, "{SUITE}");
    // Nothing empties the page fields here. Choosing no detection must by itself drop row 3,
    // column 2 and the reply x.
    pa::Check(h, ts::PageNone, true);
    pa::Press(h, cmd::Ok);
  }));
  TextSendParams want;
  want.line_reply = "{SUITE 2}";
  want.split_line = false;
  want.line_string = "OK>";
  want.line_string_col = 2;
  want.end_string = "Suite";
  want.end_string_row = 24;
  want.end_string_col = 35;
  want.end_reply = "{SUITE}";
  EXPECT_EQ(p, want);
}

// Each case spoils one thing in parameters that are otherwise valid. OK must then keep the same
// dialog open, put the focus on the field at fault and write nothing back.
TEST_F(SendParametersTest, OkRefusesWhatIsMissingAndLeavesTheParametersAlone) {
  const struct {
    const char* what;
    std::function<void(Hwnd)> fill;
    int focus;
  } cases[] = {
      {"no line reply", [](Hwnd h) { pa::SetText(h, ts::LineReply, ""); }, ts::LineReply},
      {"no wait", [](Hwnd h) { pa::Check(h, ts::LineByWait, true); }, ts::WaitTenths},
      {"a wait that is not a number",
       [](Hwnd h) {
         pa::Check(h, ts::LineByWait, true);
         // The whole text must be a number; the leading 5 is not enough.
         pa::SetText(h, ts::WaitTenths, "5s");
       },
       ts::WaitTenths},
      {"column 0", [](Hwnd h) { pa::SetText(h, ts::LineColumn, "0"); }, ts::LineColumn},
      {"string without column",
       [](Hwnd h) {
         pa::Check(h, ts::LineByString, true);
         pa::SetText(h, ts::LineString, ">");
       },
       ts::LineStringCol},
      {"no end reply", [](Hwnd h) { pa::Check(h, ts::EndNoCursorMove, true); }, ts::EndReply},
      {"end cursor without row",
       [](Hwnd h) {
         // Column and reply are filled in, so the empty row is what is refused. An empty row
         // differs from row 0, which is accepted as a position.
         pa::Check(h, ts::EndByCursor, true);
         pa::SetText(h, ts::EndColumn, "3");
         pa::SetText(h, ts::EndReply, "{SUITE}");
       },
       ts::EndRow},
      {"page string without text",
       [](Hwnd h) {
         pa::Check(h, ts::PageByString, true);
         pa::SetText(h, ts::PageReply, "{FF}");
       },
       ts::PageString},
  };
  for (const auto& c : cases) {
    TextSendParams p;
    p.line_reply = "{CR}";
    p.line_column = 1;
    const TextSendParams before = p;
    bool stayedOpen = false;
    EXPECT_FALSE(Edit(p, [&](Hwnd h) {
      c.fill(h);
      pa::Press(h, cmd::Ok);
      // Looked up before Cancel and compared with h, so a dialog that had closed or been replaced
      // would show.
      stayedOpen = pa::FindDialog(dlg::TextSendParameters) == h;
      EXPECT_EQ(platform::GetDlgFocusId(h), c.focus) << c.what;
      // Without this the refused dialog would stay up and Edit would not return.
      pa::Press(h, cmd::Cancel);
    })) << c.what;
    EXPECT_TRUE(stayedOpen) << c.what;
    EXPECT_EQ(p, before) << c.what;
  }
}

}  // namespace
}  // namespace corvil::automation
