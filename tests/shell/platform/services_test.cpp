#include <QDir>
#include <QFile>

#include "shell/platform/beep.h"
#include "shell/platform/clipboard.h"
#include "shell/platform/help.h"
#include "shell/platform/printer.h"
#include "windows_fixture.h"

namespace corvil::platform {
namespace {

TEST(Clipboard, TextGoesThroughInEitherFormatWithCrLf) {
  ASSERT_TRUE(SetClipboardText("Caf\xE9\r\nligne 2\r\n", TextFormat::Ansi));
  EXPECT_TRUE(ClipboardHasText());
  EXPECT_EQ(GetClipboardText(TextFormat::Ansi), "Caf\xE9\r\nligne 2\r\n");
  // The PC's box drawing and accents, in the OEM format.
  ASSERT_TRUE(SetClipboardText("\xC4\xC4\x82", TextFormat::Oem));
  EXPECT_EQ(GetClipboardText(TextFormat::Oem), "\xC4\xC4\x82");
  EXPECT_EQ(GetClipboardText(TextFormat::Ansi), "??\xE9");
  ASSERT_TRUE(SetClipboardText(std::string("ab\0cd", 5), TextFormat::Ansi));
  EXPECT_EQ(GetClipboardText(TextFormat::Ansi), "ab") << "the text ends at its NUL";
}

TEST(Printer, APageOfTextGoesToAPdfFile) {
  const QString out = QDir(CORVIL_TEST_TMP).absoluteFilePath(QStringLiteral("page.pdf"));
  QFile::remove(out);
  PrinterTarget target{"PDF", "PDF", out.toStdString()};
  ASSERT_TRUE(PrintTextPage(target, "Corvil - T\xE9l\xE9tel", {"Ligne 1", "", "Caf\xE9"},
                            TextFormat::Ansi));
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.read(5).startsWith("%PDF"));
  EXPECT_FALSE(PrintTextPage(PrinterTarget{"No such printer", "winspool", "LPT1:"}, "x", {"x"},
                             TextFormat::Ansi));
}

TEST(Help, PagesAndAnchorsByContext) {
  EXPECT_EQ(HelpUrl("/opt/corvil/CORVIL.HLP", help::Context, 6),
            "file:///opt/corvil/CORVIL.html#context-6");
  EXPECT_EQ(HelpUrl("/opt/corvil/SABREL.HLP", help::Index, 0), "file:///opt/corvil/SABREL.html");
  EXPECT_EQ(HelpUrl("/opt/corvil/SABREL.HLP", help::Quit, 0), "");
  std::string heard;
  SetHelpHook([&](const std::string&, uint16_t, uint32_t, const std::string& url) { heard = url; });
  EXPECT_TRUE(WinHelp(0, "/opt/corvil/CORVIL.HLP", help::Context, 8));
  EXPECT_EQ(heard, "file:///opt/corvil/CORVIL.html#context-8");
  SetHelpHook(nullptr);
}

TEST(Beep, TheHookHearsEveryBeep) {
  int beeps = 0;
  SetBeepHook([&] { ++beeps; });
  MessageBeep();
  MessageBeep();
  EXPECT_EQ(beeps, 2);
  SetBeepHook(nullptr);
}

}  // namespace
}  // namespace corvil::platform
