#include "shell/commands/commands.h"

#include "resources/ids.h"
#include "shell/commands/about_box.h"
#include "shell/commands/command_host.h"
#include "shell/platform/message_queue.h"
#include "transfer/frontend/transfer_commands.h"
#include "transfer/workerlink/command_line.h"

namespace corvil::shell::commands {

namespace wm = platform::wm;

bool Commands::Run(int command, uint32_t level) {
  if ((command >= cmd::Envoi && command <= cmd::ConnexionFin) ||
      (command >= cmd::VtUp && command <= cmd::VtBackspace)) {
    host_.RunKey(command);
    return true;
  }
  if (command >= cmd::Macro1 && command <= cmd::Macro10) {
    RunMacro(command, level);
    return true;
  }
  switch (command) {
    case cmd::Quit:
      // The close request keeps its own rules (a replay, macro or text
      // sending is cancelled first).
      platform::PostMessage(host_.MainWindow(), wm::Close, 0, 0);
      return true;
    case cmd::Print:
      host_.Print();
      return true;
    case cmd::Capture:
    case cmd::RecordPages:
    case cmd::ReplayCapture:
      SetChooserHelp(command);
      host_.CaptureCommand(command);
      return true;
    case cmd::RecordNow:
      host_.CaptureCommand(command);
      return true;
    case cmd::SendFile:
      SendFile();
      return true;
    case cmd::WorkDir:
    case cmd::IteWorkDir:
      SetChooserHelp(command);
      host_.ChooseDirectory(command);
      return true;
    case cmd::SendText:
      SetChooserHelp(command);
      host_.SendTextFile();
      return true;
    case cmd::ReceiveFile:
      ReceiveFile();
      return true;
    case cmd::Paste:
      host_.Paste();
      return true;
    case cmd::CopyAll:
      host_.CopyAll();
      return true;
    case cmd::Directory:
      host_.OpenDirectory();
      return true;
    case cmd::Fonts:
      SetChooserHelp(command);
      host_.ChooseFont();
      return true;
    case cmd::ClearScreen:
      host_.ClearScreen();
      return true;
    case cmd::FunctionKeys:
      keypad_.Toggle();
      return true;
    case cmd::HangUp:
      host_.HangUp();
      return true;
    case cmd::SoundEffects:
      ToggleSoundEffects();
      return true;
    case cmd::Colours:
      ToggleColours();
      return true;
    case cmd::ProtoLine:
    case cmd::ProtoKermit:
    case cmd::ProtoXModem:
    case cmd::ProtoXModemCrc:
    case cmd::ProtoXModem1K:
    case cmd::ProtoYModem:
    case cmd::ProtoYModemG:  // both in the menu of the resource library
    case cmd::ProtoZModem:
    case cmd::ProtoDax:
      ChooseProtocol(command);
      return true;
    case cmd::DefineMacros:
      if (!host_.MacroRunning()) host_.DefineMacros();
      return true;
    case cmd::MacroBarRefresh:
      host_.RefreshMacroBar();
      return true;
    case cmd::HelpIndex:
      ShowHelp("CORVIL.HLP");
      return true;
    case cmd::HelpSabrel:
      ShowHelp("SABREL.HLP");
      return true;
    case cmd::About:
      ShowAboutBox(host_.Library(), host_.MainWindow(), host_.HelpFile("CORVIL.HLP"));
      return true;
    default:
      return false;
  }
}

// The one worker slot: a transfer cannot start while the line is held by
// another long operation.
bool Commands::LineBusy() const {
  return busy_ || host_.Transferring() || host_.TextSending() || host_.Replaying();
}

void Commands::SendFile() {
  const int protocol = host_.Protocol();
  if (!transfer::ProgramForProtocol(protocol)) return;
  if (LineBusy()) {
    host_.Beep();
    return;
  }
  SetChooserHelp(cmd::SendFile);
  host_.SendFile(protocol);
}

void Commands::ReceiveFile() {
  const int protocol = host_.Protocol();
  if (!transfer::ReceiveCommandEnabled(protocol)) return;
  if (LineBusy()) {
    host_.Beep();
    return;
  }
  host_.ReceiveFile(protocol);
}

void Commands::RunMacro(int command, uint32_t level) {
  int at = platform::LowWord(level);
  if (at == 0) at = host_.MacroLevel();
  if (at == 0) return;
  if (host_.MacroRunning() || host_.Transferring() || host_.Replaying()) {
    host_.Beep();
    return;
  }
  host_.RunMacro(command - cmd::Macro1 + 1, at);
}

}  // namespace corvil::shell::commands
