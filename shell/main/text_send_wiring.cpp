#include "shell/main/text_send_wiring.h"

#include <memory>

#include "automation/text_send_windows.h"
#include "automation/text_sender.h"
#include "common/charset.h"
#include "resources/ids.h"
#include "shell/automate/runner.h"
#include "shell/main/port_primitives.h"
#include "shell/main/program.h"
#include "shell/main/run_command.h"
#include "shell/main/terminal_host.h"
#include "shell/platform/dialog.h"
#include "shell/platform/message_box.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/window.h"
#include "shell/settings/directories.h"

namespace corvil::shell {
namespace {

class ProgramTextSendHost : public automation::TextSendHost {
 public:
  explicit ProgramTextSendHost(bool oemText) : oem_(oemText) {}

  void Type(uint8_t c) override { TypeText(c, oem_); }
  void WriteByte(uint8_t byte) override { shell::WriteByte(byte); }
  void RunKey(int command) override {
    if (P().keyboard) P().keyboard->RunKey(command);
  }
  int NextByte(int tenths) override { return shell::NextByte(tenths); }
  void DecodeByte(int byte) override { DecodeReceivedByte(byte); }
  const terminal::Page& Page() const override { return P().terminal->page; }
  size_t OutputQueued() const override { return P().block ? P().block->OutputQueued() : 0; }
  bool CancelRequested() const override { return P().cancel; }
  void SetCancel(bool on) override { P().cancel = on; }

  void BeginSending() override {
    Program& p = P();
    p.text_sending = true;
    commands::GreyBusyCommands();
    automate::LogEvent("text sending started");
    if (P().text_send)
      P().text_send->window.Open(P().text_send->windows, [] { P().cancel = true; });
  }
  void FinishSending() override {
    Program& p = P();
    p.text_sending = false;
    commands::EnableBusyCommands();
    if (P().text_send) P().text_send->window.Close();
    automate::LogEvent("text sending ended");
  }
  bool QuitPending() const override { return P().quit_pending; }
  void CloseMainWindow() override { platform::PostMessage(P().window, platform::wm::Close, 0, 0); }

 private:
  bool oem_;
};

}  // namespace

void StartTextSending() {
  Program& p = P();
  p.text_send = std::make_unique<TextSendWiring>();
  TextSendWiring& w = *p.text_send;
  w.windows.main = p.window;
  w.windows.library = p.library.get();
  w.windows.helpFile = (settings::ProgramDirectory() / "CORVIL.HLP").string();
  w.choice.folder = charset::Cp1252ToUtf8(p.startup.work_dir);
}

void TypeText(uint8_t c, bool oemText) {
  Program& p = P();
  if (!p.keyboard) return;
  if (!oemText || c < 0x80) {
    p.keyboard->EncodeChar(c);
    return;
  }
  // The encoder takes Windows-1252: a CP437 byte goes as it is on an 8-bit
  // line, else as the letter it stands for (the encoder drops its accent).
  if (p.host && p.host->DataBits() == 8) {
    shell::WriteByte(c);
    return;
  }
  const uint8_t ansi = charset::ToCp1252(charset::FromCp437(c), 0);
  if (ansi != 0) p.keyboard->EncodeChar(ansi);
}

void SendTextFile(std::FILE* file, bool oemText) {
  Program& p = P();
  if (file == nullptr) return;
  if (p.text_sending || !p.terminal) {
    std::fclose(file);
    return;
  }
  // The parameters may change while the sending runs (the directory is
  // greyed, but dialog 21 is not): the sender keeps its own copy.
  const settings::TextSendParams params = p.live.text_send;
  ProgramTextSendHost host(oemText);
  automation::TextSender(host, params).Send(file);
}

bool EditTextSendParameters(platform::Hwnd owner, settings::TextSendParams& params) {
  if (!P().text_send) return false;
  return automation::EditSendParameters(P().text_send->windows, owner, params);
}

void SendTextFileCommand() {
  Program& p = P();
  if (!P().text_send || p.text_sending) return;
  const std::string path = automation::ChooseTextFile(
      P().text_send->windows, P().text_send->choice, [](platform::Hwnd chooser) {
        // The change lives until the server is left; "Enregistrer" of the
        // directory writes it.
        settings::TextSendParams working = P().live.text_send;
        if (EditTextSendParameters(chooser, working)) P().live.text_send = working;
      });
  if (path.empty()) return;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    platform::Hwnd owner = platform::GetFocus();
    if (owner == 0 || !platform::IsWindow(owner)) owner = p.window;
    platform::MessageBox(owner, Text(str::CannotOpenFile), "",
                         platform::mb::Ok | platform::mb::IconStop);
    return;
  }
  automate::LogEvent("text file " + path);
  SendTextFile(file, false);
}

void TextSendWindowRestored() {
  if (P().text_send) P().text_send->window.MainWindowRestored();
}

bool TextSendDialogMessage(const platform::Message& msg) {
  const platform::Hwnd dialog = P().text_send ? P().text_send->window.hwnd() : 0;
  return dialog != 0 && platform::IsDialogMessage(dialog, msg);
}

}  // namespace corvil::shell
