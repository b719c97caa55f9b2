// The font command of the running program in a terminal mode: the chooser
// opens from the menu command, and the font chosen is drawn and kept.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "tests/e2e/harness.h"

namespace corvil::e2e {
namespace {

namespace fs = std::filesystem;

TEST(CorvilFonts, AFontChosenInTheUnixModeIsDrawnAndKept) {
  LineRun run("fonts");
  ASSERT_TRUE(run.ok());
  run.LineSettings("ModeScreen=142\n");
  run.Start(std::string(kStartOnDefaultEntry) +
            "screenshot before.png\n"
            "command 302\n"
            "dialog 5 select 1138 \"16\"\n"
            "dialog 5 press 1\n"
            "wait 0.5\n"
            "screenshot after.png\n"
            "quit\n");
  EXPECT_EQ(run.Wait(20).status, 0) << run.Log();
  const QImage before(QString::fromStdString((run.dir / "before.png").string()));
  const QImage after(QString::fromStdString((run.dir / "after.png").string()));
  ASSERT_FALSE(before.isNull());
  ASSERT_FALSE(after.isNull());
  EXPECT_GT(after.width(), before.width());
  EXPECT_GT(after.height(), before.height());
  EXPECT_NE(ReadAll(run.home / "CORVIL.INI").find("FontHeight=21"), std::string::npos)
      << ReadAll(run.home / "CORVIL.INI");
}

// From the start, the client area is the whole page: every row shows.
TEST(CorvilFonts, TheWindowStartsAtThePagesSize) {
  const struct {
    const char* settings;
    QSize page;
  } cases[] = {
      {"ModeScreen=142\n", {560, 350}},
      {"FontSize=2\n", {480, 375}},
      {"FontSize=3\n", {640, 500}},
  };
  for (const auto& c : cases) {
    LineRun run("start-size");
    ASSERT_TRUE(run.ok());
    run.LineSettings(c.settings);
    run.Start(std::string(kStartOnDefaultEntry) + "screenshot start.png\nquit\n");
    EXPECT_EQ(run.Wait(20).status, 0) << run.Log();
    const QImage start(QString::fromStdString((run.dir / "start.png").string()));
    EXPECT_EQ(start.size(), c.page) << c.settings;
  }
}

}  // namespace
}  // namespace corvil::e2e
