#include "shell/platform/main_window.h"

#include <QImage>
#include <QInputMethodEvent>
#include <QMenuBar>
#include <QPainter>
#include <QTest>

#include "resources/ids.h"
#include "shell/platform/automation_hooks.h"
#include "shell/platform/caret.h"
#include "shell/platform/main_window_impl.h"
#include "shell/platform/menu.h"
#include "windows_fixture.h"

namespace corvil::platform {
namespace {

class MainWindowTest : public WindowsTest {
 protected:
  void SetUp() override {
    main = CreateMainWindow("Corvil - Test", [this](Hwnd h, uint16_t msg, uint16_t wp,
                                                    uint32_t lp) {
      seen.push_back(Seen{msg, wp, lp});
      if (msg == wm::Paint) {
        PaintStruct ps;
        QPainter* p = BeginPaint(h, &ps);
        p->fillRect(QRect(ps.paint.left, ps.paint.top, ps.paint.width(), ps.paint.height()), fill);
        EndPaint(h, &ps);
        return 0;
      }
      return DefWindowProc(h, msg, wp, lp);
    });
    ASSERT_NE(main, 0);
    made.push_back(main);
  }
  bool Saw(uint16_t msg) const {
    for (const Seen& s : seen)
      if (s.message == msg) return true;
    return false;
  }
  std::vector<Seen> Of(uint16_t msg) const {
    std::vector<Seen> out;
    for (const Seen& s : seen)
      if (s.message == msg) out.push_back(s);
    return out;
  }
  QWidget* Client() { return detail::FindAs<detail::MainWindow>(main)->client(); }

  Hwnd main = 0;
  std::vector<Seen> seen;
  QColor fill = Qt::red;
};

TEST_F(MainWindowTest, ClientAreaHasTheSizeAskedAndThePixelsPainted) {
  EXPECT_TRUE(Saw(wm::Create));
  EXPECT_EQ(GetWindowText(main), "Corvil - Test");
  if (auto lib = library.get()) {
    ASSERT_NE(lib->LoadIcon(icon::Program), nullptr);
    EXPECT_TRUE(SetWindowIcon(main, *lib->LoadIcon(icon::Program)));
    EXPECT_FALSE(detail::Find(main)->top()->windowIcon().isNull());
  }
  ASSERT_TRUE(SetClientSize(main, Size{320, 250}));
  ShowWindow(main, ShowCommand::Normal);
  RunUntil([&] { return Saw(wm::Paint); });
  EXPECT_EQ(GetClientRect(main), (Rect{0, 0, 320, 250}));

  // A partial invalidation paints that rectangle at once with UpdateWindow.
  seen.clear();
  fill = Qt::blue;
  const Rect r{8, 10, 16, 20};
  InvalidateRect(main, &r, false);
  UpdateWindow(main);
  ASSERT_EQ(Of(wm::Paint).size(), 1u);
  EXPECT_FALSE(Saw(wm::EraseBackground));
  const QImage* surface = ClientSurface(main);
  EXPECT_EQ(surface->pixel(8, 10), qRgb(0, 0, 255));
  EXPECT_EQ(surface->pixel(15, 19), qRgb(0, 0, 255));
  EXPECT_EQ(surface->pixel(16, 20), qRgb(255, 0, 0));

  const QImage grab = automation::GrabClient(main);
  EXPECT_EQ(grab.size(), QSize(320, 250));
  EXPECT_EQ(grab.pixel(9, 11), qRgb(0, 0, 255));
  EXPECT_EQ(grab.pixel(100, 100), qRgb(255, 0, 0));

  // A resize of the page changes the client size and paints the new area.
  SetClientSize(main, Size{640, 250});
  RunUntil([&] { return GetClientRect(main).width() == 640; });
  EXPECT_EQ(ClientSurface(main)->size(), QSize(640, 250));
  const auto sizes = Of(wm::Size);
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.back().lParam, MakeLong(640, 250));
}

// The frame holds the page and the menu bar and nothing more, whether the
// size is set before the window is first shown (with a menu just set, as
// at start-up) or later, growing or shrinking.
TEST_F(MainWindowTest, TheFrameIsThePageAndTheMenuBar) {
  ASSERT_NE(library, nullptr);
  ASSERT_TRUE(SetMenu(main, LoadMenu(*library, menu::Main)));
  QWidget* top = detail::Find(main)->top();
  QWidget* bar = detail::Find(main)->top()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  const Size sizes[] = {{560, 350}, {640, 500}, {480, 375}, {320, 250}, {560, 350}};
  for (const Size& s : sizes) {
    ASSERT_TRUE(SetClientSize(main, s));
    if (!top->isVisible()) ShowWindow(main, ShowCommand::Normal);
    QCoreApplication::processEvents();
    EXPECT_EQ(GetClientRect(main), (Rect{0, 0, s.width, s.height})) << s.width;
    EXPECT_EQ(top->size(), QSize(s.width, s.height + bar->height())) << s.width;
  }
}

// Within its limits the frame follows the user's resizing (the client hears
// of it); beyond them, maximised or dragged, it stops at them.
TEST_F(MainWindowTest, TheClientSizeLimitsHoldTheFrame) {
  ASSERT_NE(library, nullptr);
  ASSERT_TRUE(SetMenu(main, LoadMenu(*library, menu::Main)));
  QWidget* top = detail::Find(main)->top();
  ASSERT_TRUE(SetClientSize(main, Size{320, 250}));
  ASSERT_TRUE(SetClientSizeLimits(main, Size{320, 250}, Size{640, 500}));
  ShowWindow(main, ShowCommand::Normal);
  QCoreApplication::processEvents();
  const int bar = top->height() - 250;
  top->resize(400, 300 + bar);
  RunUntil([&] { return GetClientRect(main).width() == 400; });
  EXPECT_EQ(GetClientRect(main), (Rect{0, 0, 400, 300}));
  EXPECT_EQ(Of(wm::Size).back().lParam, MakeLong(400, 300));
  top->resize(3000, 3000);
  QCoreApplication::processEvents();
  EXPECT_EQ(top->size(), QSize(640, 500 + bar));
  EXPECT_EQ(GetClientRect(main), (Rect{0, 0, 640, 500}));
  ASSERT_TRUE(SetClientSizeLimits(main, Size{320, 250}, Size{320, 250}));
  top->showMaximized();  // the window system's maximise button
  QCoreApplication::processEvents();
  EXPECT_LE(top->width(), 320);
  EXPECT_EQ(GetClientRect(main), (Rect{0, 0, 320, 250}));
}

// With a client painter the window shows its pixels as they are when it
// paints, with no WM_PAINT, and the caret still over them.
TEST_F(MainWindowTest, AClientPainterIsShownStraight) {
  QColor kept = Qt::green;
  std::vector<QRect> asked;
  ASSERT_TRUE(SetClientPainter(main, [&](QPainter& p, const QRect& r) {
    asked.push_back(r);
    p.fillRect(r, kept);
  }));
  ShowWindow(main, ShowCommand::Normal);
  RunUntil([&] { return !asked.empty(); });
  EXPECT_EQ(automation::GrabClient(main).pixel(5, 5), qRgb(0, 255, 0));

  seen.clear();
  kept = Qt::blue;
  const Rect r{8, 10, 16, 20};
  InvalidateRect(main, &r, false);
  UpdateWindow(main);
  const QImage grab = automation::GrabClient(main);
  EXPECT_EQ(grab.pixel(9, 11), qRgb(0, 0, 255));
  EXPECT_FALSE(Saw(wm::Paint));
  EXPECT_FALSE(Saw(wm::EraseBackground));

  SetCaretBlinkTime(60000);  // no blink during the test
  ASSERT_TRUE(CreateCaret(main, 4, 6));
  SetCaretPos(20, 30);
  ShowCaret(main);
  kept = Qt::black;
  EXPECT_EQ(automation::GrabClient(main).pixel(21, 31), qRgb(255, 255, 255));
  EXPECT_EQ(automation::GrabClient(main).pixel(40, 40), qRgb(0, 0, 0));
  DestroyCaret();
  SetCaretBlinkTime(0);
}

TEST_F(MainWindowTest, EraseBackgroundDefaultsToBlack) {
  fill = Qt::transparent;
  ShowWindow(main, ShowCommand::Normal);
  InvalidateRect(main, nullptr, true);
  UpdateWindow(main);
  EXPECT_TRUE(Saw(wm::EraseBackground));
  EXPECT_EQ(ClientSurface(main)->pixel(3, 3), qRgb(0, 0, 0));
}

TEST_F(MainWindowTest, CaretIsDrawnOverTheSurfaceNotIntoIt) {
  fill = Qt::black;
  SetClientSize(main, Size{320, 250});
  ShowWindow(main, ShowCommand::Normal);
  RunUntil([&] { return Saw(wm::Paint); });
  SetCaretBlinkTime(60000);  // no blink during the test
  ASSERT_TRUE(CreateCaret(main, 8, 10));
  SetCaretPos(16, 20);
  EXPECT_EQ(automation::GrabClient(main).pixel(17, 21), qRgb(0, 0, 0)) << "created hidden";
  ShowCaret(main);
  QImage shown = automation::GrabClient(main);
  EXPECT_EQ(shown.pixel(16, 20), qRgb(255, 255, 255));
  EXPECT_EQ(shown.pixel(23, 29), qRgb(255, 255, 255));
  EXPECT_EQ(shown.pixel(24, 20), qRgb(0, 0, 0));
  EXPECT_EQ(ClientSurface(main)->pixel(16, 20), qRgb(0, 0, 0));
  // Hiding counts: two hides need two shows.
  HideCaret(main);
  HideCaret(main);
  ShowCaret(main);
  EXPECT_EQ(automation::GrabClient(main).pixel(16, 20), qRgb(0, 0, 0));
  ShowCaret(main);
  EXPECT_EQ(automation::GrabClient(main).pixel(16, 20), qRgb(255, 255, 255));
  EXPECT_EQ(GetCaretPos(), (Point{16, 20}));
  // It blinks: the pixels under it come back at the next half period.
  SetCaretBlinkTime(20);
  EXPECT_TRUE(
      RunUntil([&] { return automation::GrabClient(main).pixel(16, 20) == qRgb(0, 0, 0); }, 1000));
  SetCaretBlinkTime(60000);
  DestroyCaret();
  EXPECT_EQ(automation::GrabClient(main).pixel(16, 20), qRgb(0, 0, 0));
  SetCaretBlinkTime(0);
}

TEST_F(MainWindowTest, TypedTextBecomesWindows1252Characters) {
  ShowWindow(main, ShowCommand::Normal);
  SetFocus(main);
  RunUntil([&] { return Saw(wm::SetFocus); }, 500);
  EXPECT_TRUE(Saw(wm::SetFocus));
  EXPECT_EQ(GetFocus(), main);
  QTest::keyClick(Client(), Qt::Key_A);
  QTest::sendKeyEvent(QTest::Click, Client(), Qt::Key_Eacute, QString::fromUtf8("é"),
                      Qt::NoModifier);
  QTest::sendKeyEvent(QTest::Click, Client(), Qt::Key_unknown, QString::fromUtf8("€"),
                      Qt::NoModifier);
  QTest::keyClick(Client(), Qt::Key_Return);
  QTest::keyClick(Client(), Qt::Key_C, Qt::ControlModifier);
  QInputMethodEvent composed;
  composed.setCommitString(QString::fromUtf8("ê"));
  QCoreApplication::sendEvent(Client(), &composed);
  RunUntil([&] { return Of(wm::Char).size() >= 6; });
  std::vector<uint16_t> chars;
  for (const Seen& s : Of(wm::Char)) chars.push_back(s.wParam);
  EXPECT_EQ(chars, (std::vector<uint16_t>{'a', 0xE9, 0x80, 0x0D, 0x03, 0xEA}));
  const auto downs = Of(wm::KeyDown);
  ASSERT_GE(downs.size(), 4u);
  EXPECT_EQ(downs[0].wParam, 'A');
  const Seen ctrlC = downs[downs.size() - 2];  // the last is the input method's
  EXPECT_EQ(ctrlC.wParam, 'C');
  EXPECT_TRUE(ctrlC.lParam & key::Control);
  EXPECT_TRUE(Saw(wm::KeyUp));
}

TEST_F(MainWindowTest, MouseButtonsComeInClientCoordinates) {
  ShowWindow(main, ShowCommand::Normal);
  QTest::mouseClick(Client(), Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 12));
  RunUntil([&] { return Saw(wm::LButtonUp); });
  const auto downs = Of(wm::LButtonDown);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].lParam, MakeLong(10, 12));
  EXPECT_EQ(downs[0].wParam, mk::LButton | mk::Shift);
  EXPECT_EQ(Of(wm::LButtonUp)[0].wParam, mk::Shift);
  EXPECT_EQ(SetCapture(main), 0);
  EXPECT_EQ(GetCapture(), main);
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(MainWindowTest, MinimiseAndRestoreAreSizeAndMoveMessages) {
  ShowWindow(main, ShowCommand::Normal);
  RunUntil([&] { return Saw(wm::Paint); });
  seen.clear();
  ShowWindow(main, ShowCommand::Minimize);
  EXPECT_TRUE(IsIconic(main));
  ASSERT_FALSE(Of(wm::Size).empty());
  EXPECT_EQ(Of(wm::Size).back().wParam, size::Minimized);
  seen.clear();
  ShowWindow(main, ShowCommand::Restore);
  EXPECT_FALSE(IsIconic(main));
  ASSERT_FALSE(Of(wm::Size).empty());
  EXPECT_EQ(Of(wm::Size).back().wParam, size::Restored);
  EXPECT_TRUE(Saw(wm::Move));
}

TEST_F(MainWindowTest, SystemCloseGoesThroughTheProcedure) {
  ShowWindow(main, ShowCommand::Normal);
  // While disabled (a modal dialog above it), the window cannot be closed.
  EnableWindow(main, false);
  detail::Find(main)->top()->close();
  EXPECT_FALSE(Saw(wm::Close));
  EnableWindow(main, true);
  detail::Find(main)->top()->close();
  EXPECT_TRUE(Saw(wm::Close));
  EXPECT_TRUE(Saw(wm::Destroy));
  EXPECT_FALSE(IsWindow(main));
  EXPECT_FALSE(SetWindowText(main, "x"));
}

}  // namespace
}  // namespace corvil::platform
