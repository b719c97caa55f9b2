#include <QDir>
#include <QFile>
#include <QFontDatabase>

#include "resources/ids.h"
#include "shell/platform/automation_hooks.h"
#include "shell/platform/dialog.h"
#include "shell/platform/file_chooser.h"
#include "shell/platform/font_chooser.h"
#include "shell/platform/main_window.h"
#include "shell/platform/registered_messages.h"
#include "windows_fixture.h"

namespace corvil::platform {
namespace {

class ChooserTest : public WindowsTest {
 protected:
  void SetUp() override {
    ASSERT_NE(library, nullptr);
    // A folder of each test's own: the tests run side by side, and one's
    // set-up must not empty the folder another is choosing in.
    const char* test = testing::UnitTest::GetInstance()->current_test_info()->name();
    dir = QDir(CORVIL_TEST_TMP)
              .absoluteFilePath(QStringLiteral("choosers-") + QString::fromUtf8(test));
    QDir(dir).removeRecursively();
    QDir().mkpath(dir + QStringLiteral("/sub"));
    QFile f(dir + QStringLiteral("/page.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    main = CreateMainWindow("Corvil", [this](Hwnd h, uint16_t msg, uint16_t wp, uint32_t lp) {
      if (msg == RegisterWindowMessage(kHelpMessageName)) helpAsked = wp;
      return DefWindowProc(h, msg, wp, lp);
    });
    made.push_back(main);
    ShowWindow(main, ShowCommand::Normal);
  }
  std::string Path(const char* name) {
    return (dir + u'/' + QString::fromUtf8(name)).toStdString();
  }

  QString dir;
  Hwnd main = 0;
  Hwnd helpAsked = 0;
};

TEST_F(ChooserTest, AnOpenChooserTakesAnExistingFileOnly) {
  FileChooser c;
  c.owner = main;
  c.title = "Fichier \xE0 envoyer";
  c.filter = "Fichiers texte (*.txt)|*.txt|Tous fichiers(*.*)|*.*|";
  c.filterIndex = 2;
  c.directory = dir.toStdString();
  c.mustExist = true;
  c.showHelp = true;
  bool refused = false;
  Steps({
      [&] {
        if (!automation::ChooserOpen()) return false;
        refused = !automation::AnswerChooser(Path("missing.txt")) && automation::ChooserOpen();
        return true;
      },
      [&] { return automation::AnswerChooser(Path("page.txt")); },
  });
  ASSERT_TRUE(RunFileChooser(c));
  EXPECT_TRUE(refused);
  EXPECT_EQ(c.path, Path("page.txt"));
  EXPECT_EQ(c.fileName, "page.txt");
  EXPECT_EQ(c.directory, dir.toStdString());
  EXPECT_EQ(c.filterIndex, 2);
  EXPECT_FALSE(automation::ChooserOpen());

  Steps({[&] { return automation::AnswerChooser(std::nullopt); }});
  EXPECT_FALSE(RunFileChooser(c)) << "cancelled";
}

TEST_F(ChooserTest, ATemplateAddsItsOwnControlsToASaveChooser) {
  namespace rp = ctl::recordpages;
  FileChooser c;
  c.owner = main;
  c.save = true;
  c.title = "Enregistrement page \xE0 page";
  c.filter = "Fichiers texte (*.txt)|*.txt|Tous fichiers(*.*)|*.*|";
  c.directory = dir.toStdString();
  c.defaultExtension = "txt";
  c.showReadOnly = true;
  c.readOnlyLabel = "Re&mplacer";
  c.readOnly = true;
  c.showHelp = true;
  c.layout = library->FindDialog(dlg::RecordPages);
  c.library = library.get();
  c.checks = {{rp::OnEnvoi, 1}, {rp::OnSuite, 0}};
  std::vector<uint16_t> hooked;
  c.hook = [&](Hwnd, uint16_t msg, uint16_t wp, uint32_t) -> LResult {
    if (msg == wm::Command) hooked.push_back(wp);
    return 0;
  };
  std::string dump;
  Steps({
      [&] {
        const Hwnd h = automation::FindDialog(dlg::RecordPages);
        if (h == 0) return false;
        dump = automation::DumpDialog(h);
        return automation::Check(h, rp::OnSuite, true) &&
               automation::Check(h, ctl::filedlg::ReadOnly, false) &&
               automation::Press(h, cmd::Help);
      },
      [&] { return automation::AnswerChooser(Path("pages")); },
  });
  ASSERT_TRUE(RunFileChooser(c));
  EXPECT_EQ(c.path, Path("pages.txt")) << "the default extension";
  EXPECT_EQ(c.checks[rp::OnEnvoi], 1);
  EXPECT_EQ(c.checks[rp::OnSuite], 1);
  EXPECT_EQ(c.checks[rp::OnDemand], 0);
  EXPECT_FALSE(c.readOnly);
  EXPECT_NE(helpAsked, 0) << "Help asks the owner";
  EXPECT_EQ(hooked, (std::vector<uint16_t>{rp::OnSuite, ctl::filedlg::ReadOnly, cmd::Help}));
  EXPECT_NE(dump.find("508 checkbox \"Suite\" enabled visible unchecked -\n"), std::string::npos)
      << dump;
  EXPECT_NE(dump.find("1040 checkbox \"Re&mplacer\" enabled visible checked -\n"),
            std::string::npos);
}

TEST_F(ChooserTest, TheDirectoryChooserTakesAFolder) {
  DirectoryChooser c;
  c.owner = main;
  c.title = "R\xE9pertoire de travail";
  c.directory = dir.toStdString();
  c.layout = library->FindDialog(dlg::WorkDir);
  c.library = library.get();
  bool named = false;
  Steps({
      [&] { return automation::ChooserOpen() && !automation::AnswerChooser(Path("page.txt")); },
      [&] {
        named = automation::FindDialog(dlg::WorkDir) != 0;
        return automation::AnswerChooser(Path("sub"));
      },
  });
  ASSERT_TRUE(RunDirectoryChooser(c));
  EXPECT_EQ(c.directory, Path("sub"));
  EXPECT_TRUE(named) << "the chooser stands for its template";
}

// A file dropped from a file manager goes into the name field and confirms
// the chooser; what the chooser would not take is refused at the drag.
TEST_F(ChooserTest, AFileDroppedOnTheChooserIsTakenAsIfChosen) {
  FileChooser c;
  c.owner = main;
  c.title = "Fichier \xE0 envoyer";
  c.filter = "Tous fichiers(*.*)|*.*|";
  c.directory = (dir + QStringLiteral("/sub")).toStdString();
  c.mustExist = true;
  c.acceptDrops = true;
  std::vector<bool> refused;
  Steps({
      [&] {
        if (!automation::ChooserOpen()) return false;
        for (const char* name : {"missing.txt", "sub"})
          refused.push_back(!automation::DropOnChooser(Path(name)) && automation::ChooserOpen());
        return automation::DropOnChooser(Path("page.txt"));
      },
  });
  ASSERT_TRUE(RunFileChooser(c));
  EXPECT_EQ(refused, (std::vector<bool>{true, true}));
  EXPECT_EQ(c.path, Path("page.txt"));
  EXPECT_EQ(c.fileName, "page.txt");
  EXPECT_EQ(c.directory, dir.toStdString());

  // Without drops the chooser takes none.
  c.acceptDrops = false;
  bool taken = true;
  Steps({
      [&] {
        if (!automation::ChooserOpen()) return false;
        taken = automation::DropOnChooser(Path("page.txt"));
        return automation::AnswerChooser(std::nullopt);
      },
  });
  EXPECT_FALSE(RunFileChooser(c));
  EXPECT_FALSE(taken);
}

TEST_F(ChooserTest, TheFontChooserOffersFixedPitchFacesAndGivesTheSize) {
  const std::vector<std::string> faces = FixedPitchFaces();
  ASSERT_FALSE(faces.empty());
  for (const std::string& f : faces)
    EXPECT_TRUE(QFontDatabase::isFixedPitch(QString::fromStdString(f))) << f;
  FontChooser c;
  c.owner = main;
  c.font = FontSpec{faces.front(), 12, 0, 400, false};
  c.faces = {"Terminal", "FixedSys"};
  c.library = library.get();
  int offered = -1;
  Steps({
      [&] {
        const Hwnd h = automation::FindDialog(dlg::Fonts);
        if (h == 0) return false;
        offered = ListGetCount(h, ctl::fontdlg::Face);
        return automation::Select(h, ctl::fontdlg::Style, "Gras") &&
               automation::SetText(h, ctl::fontdlg::Size, "15") && automation::Press(h, cmd::Ok);
      },
  });
  ASSERT_TRUE(RunFontChooser(c));
  EXPECT_GE(offered, 1) << "the current face stays offered";
  EXPECT_EQ(c.font.face, faces.front());
  EXPECT_EQ(c.font.points, 15);
  EXPECT_EQ(c.font.height, 20);  // at 96 dots per inch
  EXPECT_EQ(c.font.weight, 700);
  EXPECT_FALSE(c.font.italic);
}

}  // namespace
}  // namespace corvil::platform
