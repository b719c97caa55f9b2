#include "shell/platform/message_box.h"

#include <QTest>
#include <QTimer>

#include "shell/platform/automation_hooks.h"
#include "shell/platform/main_window.h"
#include "shell/platform/message_box_impl.h"
#include "windows_fixture.h"

namespace corvil::platform {
namespace {

class MessageBoxTest : public WindowsTest {
 protected:
  void SetUp() override {
    main = CreateMainWindow("Corvil", [](Hwnd h, uint16_t msg, uint16_t wp, uint32_t lp) {
      return DefWindowProc(h, msg, wp, lp);
    });
    made.push_back(main);
    ShowWindow(main, ShowCommand::Normal);
  }
  void TearDown() override {
    SetMessageBoxHook(nullptr);
    WindowsTest::TearDown();
  }
  Hwnd main = 0;
};

TEST(MessageBoxButtons, StyleGivesButtonsAndDefault) {
  struct Case {
    uint16_t style;
    std::vector<int> buttons;
    int def;
  } cases[] = {
      {mb::Ok | mb::IconStop, {answer::Ok}, answer::Ok},
      {mb::OkCancel, {answer::Ok, answer::Cancel}, answer::Ok},
      {mb::YesNo | mb::DefaultButton2, {answer::Yes, answer::No}, answer::No},
      {mb::YesNoCancel | mb::DefaultButton3,
       {answer::Yes, answer::No, answer::Cancel},
       answer::Cancel},
      {mb::RetryCancel, {answer::Retry, answer::Cancel}, answer::Retry},
      {mb::AbortRetryIgnore | mb::DefaultButton2,
       {answer::Abort, answer::Retry, answer::Ignore},
       answer::Retry},
  };
  for (const Case& c : cases) {
    const MessageBoxInfo info = DescribeMessageBox("x", "y", c.style);
    EXPECT_EQ(info.buttons, c.buttons) << c.style;
    EXPECT_EQ(info.defaultButton, c.def) << c.style;
  }
  EXPECT_EQ(DescribeMessageBox("M\xE9moire insuffisante", "", mb::Ok).text, "Mémoire insuffisante");
  EXPECT_EQ(automation::AnswerNamed("Cancel"), answer::Cancel);
  EXPECT_EQ(automation::AnswerNamed("peut-être"), 0);
}

TEST(MessageBoxAlone, WorksBeforeTheProgramHasAMessageQueue) {
  ASSERT_EQ(MessageQueue::Current(), nullptr);
  std::string text;
  QTimer::singleShot(10, [&] {
    if (auto box = automation::OpenMessageBox()) text = box->text;
    automation::AnswerMessageBox(answer::Ok);
  });
  EXPECT_EQ(MessageBox(0, "M\xE9moire insuffisante", "", mb::Ok | mb::IconStop), answer::Ok);
  EXPECT_EQ(text, "Mémoire insuffisante");
}

TEST_F(MessageBoxTest, AnOpenBoxIsFoundAndAnsweredFromTheLoop) {
  std::optional<MessageBoxInfo> seen;
  bool ownerDisabled = false;
  Steps({
      [&] {
        seen = automation::OpenMessageBox();
        if (!seen) return false;
        ownerDisabled = !IsWindowEnabled(main);
        EXPECT_FALSE(automation::AnswerMessageBox(answer::Yes)) << "no such button";
        return automation::AnswerMessageBox(answer::Cancel);
      },
  });
  const int r = MessageBox(main, "Un fichier est en cours de capture.\n\nArr\xEAtez-la.", "Corvil",
                           mb::OkCancel | mb::IconStop);
  EXPECT_EQ(r, answer::Cancel);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->text, "Un fichier est en cours de capture.\n\nArrêtez-la.");
  EXPECT_EQ(seen->caption, "Corvil");
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(main));
  EXPECT_FALSE(automation::OpenMessageBox());
}

TEST_F(MessageBoxTest, EscapeCancelsOnlyWhereTheBoxHasAWayOut) {
  std::vector<int> results;
  for (uint16_t style : {mb::Ok, mb::OkCancel, mb::YesNo}) {
    Steps({
        [&] {
          auto* box = detail::OpenMessageBox();
          if (box == nullptr) return false;
          QTest::keyClick(box->frame.data(), Qt::Key_Escape);
          return true;
        },
        [&] {
          // Still open only when Escape could not answer it.
          if (automation::OpenMessageBox()) automation::AnswerMessageBox(answer::Yes);
          return true;
        },
    });
    results.push_back(MessageBox(main, "?", "Corvil", style));
  }
  EXPECT_EQ(results, (std::vector<int>{answer::Ok, answer::Cancel, answer::Yes}));
}

TEST_F(MessageBoxTest, AHookAnswersWithoutABox) {
  std::string logged;
  SetMessageBoxHook([&](const MessageBoxInfo& box) -> std::optional<int> {
    logged = box.text;
    return box.defaultButton;
  });
  EXPECT_EQ(MessageBox(main, "Continuer ?", "Corvil", mb::YesNo | mb::DefaultButton2), answer::No);
  EXPECT_EQ(logged, "Continuer ?");
  SetMessageBoxHook([](const MessageBoxInfo&) { return std::nullopt; });
  Steps({[&] { return automation::AnswerMessageBox(answer::Yes); }});
  EXPECT_EQ(MessageBox(main, "Continuer ?", "Corvil", mb::YesNo), answer::Yes)
      << "the hook let it through";
}

}  // namespace
}  // namespace corvil::platform
