// The directory of servers and dialing inside corvil: the program's side of
// the directory dialog and of the dialer, over the program state, the port
// primitives and the display's mode control.
#pragma once

#include "comm/dial_host.h"
#include "comm/dialer.h"
#include "comm/directory_host.h"

namespace corvil::shell {

// The dialer's view of the line and the screen.
class ProgramDialHost : public comm::DialHost {
 public:
  void SetDtr(bool on) override;
  void SetBreak(bool on) override;
  bool CarrierDetect() override;
  void Wait(int tenths) override;
  void WriteByte(uint8_t byte) override;
  void WriteBytes(std::string_view bytes) override;
  int NextByte(int tenths) override;
  bool Quitting() override;
  bool CancelRequested() override;
  int64_t NowMs() override;
  void ShowReceivedByte(uint8_t byte) override;
  void ClearScreenForDialing() override;
  void GreyBusyCommands() override;
  void EnableBusyCommands() override;
  int ScreenMode() override;
  std::string Text(int id) override;
};

// The directory's view of the program.
class ProgramDirectoryHost : public comm::DirectoryHost {
 public:
  const platform::ResourceLibrary& Library() override;
  platform::Hwnd MainWindow() override;
  std::filesystem::path ModemListFile() override;
  comm::LiveEntry& Live() override;
  comm::CommPort& Port() override;
  void ChangeMode(int mode) override;
  void UseExtendedTerminal(bool on) override;
  bool KeypadShown() override;
  void RunCommand(int command) override;
  void PostCommand(int command) override;
  bool EditTextSending(platform::Hwnd owner, settings::TextSendParams& params, int mode) override;
  comm::DialResult DialServer() override;
  void ShowHelp(platform::Hwnd owner, int context) override;
};

// Owned by the program: the hosts and the one dialer.
struct DirectoryWiring {
  ProgramDialHost dial_host;
  comm::Dialer dialer{dial_host};
  ProgramDirectoryHost directory_host;
};

// The server in use as read at start-up (before the port opens).
void StartLiveEntry();
// The settings the rest of the program reads, taken from the live entry.
void SyncFromLiveEntry();

// Command 301: the directory, then the call of the server chosen.
void OpenServerDirectory();
// The directory the port opens at start-up on the default entry; 1 when
// confirmed.
int OpenStartupDirectory();
// The automatic call at start-up, once the port is open.
void StartupServerCall();
// Command 306.
void HangUpLine();

}  // namespace corvil::shell
