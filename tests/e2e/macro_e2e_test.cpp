// Macros in the real corvil over a pseudo-terminal: a log-in that waits for
// the host's prompts, asks for a password and a parameter and chains to the
// next macro once the line is silent; the macro bar with its titles, its
// buttons and its level scroll bar; "Annuler" and quitting during a wait;
// and the macro a server runs after it is called.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/harness.h"

namespace corvil::e2e {
namespace {

namespace fs = std::filesystem;

std::string Macro(int level, int number, const std::string& title, const std::string& text) {
  return "[Macro" + std::to_string(level) + std::to_string(number) + "]\nTitle=" + title +
         "\nMessage=" + text + "\n";
}

// Sends `prompt` every half second until `answer` comes back.
std::string Prompt(PtyPair& line, const std::string& prompt, const std::string& answer,
                   double seconds) {
  std::string got;
  for (double t = 0; t < seconds && got.find(answer) == std::string::npos; t += 0.5) {
    line.Send(prompt);
    got += line.ReadUntil(answer, 0.5);
  }
  return got;
}

class CorvilMacros : public ::testing::Test {
 protected:
  void Start(const std::string& name, const std::string& ini_extra, const std::string& macros) {
    run_ = std::make_unique<LineRun>(name);
    ASSERT_TRUE(run_->ok());
    run_->LineSettings(ini_extra);
    WriteAll(run_->home / "CORVIL.MAC", macros);
  }
  std::string Log() { return run_->Log(); }

  std::unique_ptr<LineRun> run_;
};

TEST_F(CorvilMacros, ALogInWaitsForPromptsAsksAndChains) {
  Start("macro-login", "MacroLevel=1\n",
        Macro(1, 0, "Connexion", "^w\"Login:\"dupont^M^w\"Mot de passe:\"^*^M^?\"Code :\"^SA^x2") +
            Macro(1, 1, "Suite", "^SH"));
  run_->Start(std::string(kStartOnDefaultEntry) +
              "wait 0.3\n"
              "dump-dialog 8 bar.txt\n"
              "key Shift+F1\n"
              "dialog 12 set 301 \"s3cret\" press 1\n"
              "dump-dialog 3 param.txt\n"
              "dialog 3 set 301 \"4321\" press 1\n"
              "wait-idle 20\n"
              "quit\n");
  std::string sent = Prompt(run_->line,
                            "\x0c"
                            "Login:",
                            "dupont", 15);
  sent += Prompt(run_->line, "\r\nMot de passe:", "s3cret", 15);
  sent += run_->line.ReadUntil("\x13H", 20);
  EXPECT_EQ(run_->Wait(40).status, 0) << Log();
  // Name, CR, password, CR, the parameter with ENVOI, then the chained SUITE.
  const size_t name = sent.find("dupont\r");
  const size_t secret = sent.find("s3cret\r");
  const size_t code = sent.find(
      "4321\x13"
      "A");
  const size_t suite = sent.find("\x13H");
  ASSERT_NE(name, std::string::npos) << sent << Log();
  ASSERT_NE(secret, std::string::npos) << sent << Log();
  ASSERT_NE(code, std::string::npos) << sent << Log();
  ASSERT_NE(suite, std::string::npos) << sent << Log();
  EXPECT_LT(name, secret);
  EXPECT_LT(secret, code);
  EXPECT_LT(code, suite);
  // The parameter dialog: the entry's name as caption, the macro's prompt.
  const std::string param = run_->Read("param.txt");
  EXPECT_NE(param.find("112 label \"Code :\""), std::string::npos) << param;
  const std::string bar = run_->Read("bar.txt");
  EXPECT_NE(bar.find("401 button \"Connexion\""), std::string::npos) << bar;
  EXPECT_NE(bar.find("402 button \"Suite\""), std::string::npos) << bar;
  EXPECT_NE(bar.find("pos 1 range 1..30"), std::string::npos) << bar;
  // The password went to the line only.
  EXPECT_EQ(Log().find("s3cret"), std::string::npos) << Log();
  EXPECT_NE(Log().find("dialog 12 set 301 \"****\" press 1"), std::string::npos) << Log();
}

// ^SA is ENVOI as if pressed: the capture gets its page marker.
TEST_F(CorvilMacros, AKeyOfAMacroMarksTheCaptureAsThePressedKey) {
  Start("macro-capture", "MacroLevel=1\n", Macro(1, 0, "Envoi", "^w\"go\"^SA"));
  const std::string capture = (run_->dir / "cap.log").string();
  run_->Start(std::string(kStartOnDefaultEntry) +
              "wait 0.3\n"
              "command 107\n"
              "file-dialog \"" +
              capture +
              "\"\n"
              "key Shift+F1\n"
              "dialog 14\n"
              "wait-idle 15\n"
              "command 107\n"
              "dialog 13 press 2\n"
              "quit\n");
  const std::string sent = Prompt(run_->line, "go",
                                  "\x13"
                                  "A",
                                  15);
  EXPECT_EQ(run_->Wait(30).status, 0) << Log();
  EXPECT_NE(sent.find("\x13"
                      "A"),
            std::string::npos)
      << sent;
  const std::string captured = ReadAll(capture);
  EXPECT_NE(captured.find("go\xff\xff"), std::string::npos) << captured;
}

TEST_F(CorvilMacros, TheBarRunsItsButtonsAndChangesLevelByItsScrollBar) {
  Start("macro-bar", "MacroLevel=1\n",
        Macro(1, 0, "Un", "premier") + Macro(2, 0, "Deux", "second") + Macro(2, 4, "Cinq", "x"));
  run_->Start(std::string(kStartOnDefaultEntry) +
              "wait 0.3\n"
              "dialog 8 press 401\n"
              "wait 0.5\n"  // the button's command is posted: let it start
              "wait-idle 10\n"
              "dialog 8 scroll 400 down\n"
              "dump-dialog 8 bar2.txt\n"
              "dialog 8 press 401\n"
              "wait 0.5\n"
              "wait-idle 10\n"
              "dialog 8 scroll 400 up scroll 400 up\n"
              "dump-dialog 8 bar1.txt\n"
              "quit\n");
  const std::string sent = run_->line.ReadUntil("second", 20);
  EXPECT_EQ(run_->Wait(30).status, 0) << Log();
  EXPECT_NE(sent.find("premiersecond"), std::string::npos) << sent << Log();
  const std::string bar2 = run_->Read("bar2.txt");
  EXPECT_NE(bar2.find("401 button \"Deux\""), std::string::npos) << bar2;
  EXPECT_NE(bar2.find("405 button \"Cinq\""), std::string::npos) << bar2;
  EXPECT_NE(bar2.find("402 button \"\""), std::string::npos) << bar2;
  EXPECT_NE(bar2.find("pos 2 range 1..30"), std::string::npos) << bar2;
  // Up from 2 gives 1, and up again stays at 1.
  EXPECT_NE(run_->Read("bar1.txt").find("401 button \"Un\""), std::string::npos)
      << run_->Read("bar1.txt");
}

TEST_F(CorvilMacros, AnnulerEndsAWaitAndTheNextMacroRuns) {
  Start("macro-cancel", "MacroLevel=1\n",
        Macro(1, 0, "Attente", "^w\"jamais\"PERDU") + Macro(1, 1, "Apres", "suivant"));
  run_->Start(std::string(kStartOnDefaultEntry) +
              "wait 0.3\n"
              "key Shift+F1\n"
              "dump-dialog 14 progress.txt\n"
              "dialog 14 press 2\n"
              "wait-idle 10\n"
              "key Shift+F2\n"
              "wait 0.5\n"
              "wait-idle 10\n"
              "quit\n");
  const std::string sent = run_->line.ReadUntil("suivant", 20);
  EXPECT_EQ(run_->Wait(30).status, 0) << Log();
  EXPECT_EQ(sent, "suivant") << Log();
  const std::string progress = run_->Read("progress.txt");
  EXPECT_NE(progress.find("301 label \"Attente de : \\\"jamais\\\"\""), std::string::npos)
      << progress;
}

TEST_F(CorvilMacros, QuittingDuringAWaitEndsTheMacroAndTheProgram) {
  Start("macro-quit", "MacroLevel=1\n", Macro(1, 0, "Attente", "^w\"jamais\"PERDU"));
  run_->Start(std::string(kStartOnDefaultEntry) +
              "wait 0.3\n"
              "key Shift+F1\n"
              "dialog 14\n"
              "quit\n");
  EXPECT_EQ(run_->Wait(30).status, 0) << Log();
  EXPECT_EQ(run_->line.ReadUntil("PERDU", 0.5), "");
}

TEST_F(CorvilMacros, AServersMacroRunsAfterItIsCalled) {
  Start("macro-server",
        "\n[Serveur]\nModemType=501\nPort=COM1:9600,N,8,1\nMacroLevel=3\nExecMacro=2\n",
        Macro(3, 1, "Auto", "bonjour^M"));
  run_->Start(
      "log run.log\n"
      "dialog 2 select 104 \"Serveur\" check 102 1 press 1\n"
      "wait-idle 15\n"
      "dump-dialog 8 bar.txt\n"
      "quit\n");
  const std::string sent = run_->line.ReadUntil("bonjour\r", 20);
  EXPECT_EQ(run_->Wait(30).status, 0) << Log();
  EXPECT_NE(sent.find("bonjour\r"), std::string::npos) << sent << Log();
  const std::string bar = run_->Read("bar.txt");
  EXPECT_NE(bar.find("402 button \"Auto\""), std::string::npos) << bar;
}

}  // namespace
}  // namespace corvil::e2e
