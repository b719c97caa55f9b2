#include "automation/page_commands.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "resources/ids.h"
#include "shell/platform/dialog.h"
#include "shell/platform/file_chooser.h"
#include "shell/platform/keyboard.h"
#include "shell/platform/resource_library.h"

namespace corvil::automation {
namespace {

constexpr int kCaptureHelp = 8;
constexpr int kRecordHelp = 9;

// The chooser's help button opens the help file at `context`; so does F1.
platform::DialogProc HelpHook(const WindowContext& windows, int context) {
  return [&windows, context](platform::Hwnd, uint16_t msg, uint16_t wp,
                             uint32_t) -> platform::LResult {
    if (msg == platform::wm::Command && wp == cmd::Help) {
      windows.Help(context);
      return 1;
    }
    return 0;
  };
}

platform::FileChooser Chooser(const WindowContext& windows, bool save, int title, int filter,
                              const FileChoice& from, const char* extension, int help) {
  platform::FileChooser c;
  c.owner = windows.main;
  c.save = save;
  c.title = windows.Text(title);
  c.filter = windows.Text(filter);
  // Nothing chosen yet: the current directory, not the chooser's memory of
  // another program's last folder.
  std::error_code error;
  c.directory =
      from.folder.empty() ? std::filesystem::current_path(error).string() : from.folder.string();
  c.fileName = from.name;
  c.defaultExtension = extension;
  c.showHelp = true;
  c.hook = HelpHook(windows, help);
  if (save) {
    c.showReadOnly = true;
    c.readOnlyLabel = windows.Text(str::Replace);
    c.readOnly = from.replace;
  } else {
    c.mustExist = true;
  }
  return c;
}

FileChoice Chosen(const platform::FileChooser& c) {
  return FileChoice{std::filesystem::path(c.directory), c.fileName, c.readOnly};
}

// The boxes of dialog 4, each with the flag it shows.
constexpr std::array<int, 9> kTriggerBoxes = {
    ctl::recordpages::OnEnvoi,      ctl::recordpages::OnSuite,     ctl::recordpages::OnRetour,
    ctl::recordpages::OnRepetition, ctl::recordpages::OnGuide,     ctl::recordpages::OnSommaire,
    ctl::recordpages::OnDemand,     ctl::recordpages::OnEnvoiPage, ctl::recordpages::OnTab,
};

}  // namespace

int AskStopCapture(const WindowContext& windows) {
  if (windows.library == nullptr) return 0;
  const int result = platform::DialogBox(
      *windows.library, dlg::StopCapture, windows.main,
      [&windows](platform::Hwnd h, uint16_t msg, uint16_t wp, uint32_t) -> platform::LResult {
        switch (msg) {
          case platform::wm::InitDialog:
            return 1;
          case platform::wm::Command:
            if (wp == cmd::Ok || wp == cmd::Cancel) platform::EndDialog(h, wp == cmd::Ok ? 1 : 0);
            return 1;
          case platform::wm::KeyDown:
            if (wp != platform::vk::F1) return 0;
            windows.Help(0);
            return 1;
          default:
            return 0;
        }
      });
  // No dialog at all stops nothing: the capture goes on.
  return result < 0 ? 1 : result;
}

void CaptureCommand(PageKeeper& keeper, const WindowContext& windows) {
  if (keeper.CaptureOpen()) {
    if (AskStopCapture(windows) == 0) keeper.StopCapture();
    return;
  }
  platform::FileChooser c = Chooser(windows, true, str::TitleCapture, str::FilterCapture,
                                    keeper.CaptureChoice(), "log", kCaptureHelp);
  if (!platform::RunFileChooser(c)) return;
  keeper.StartCapture(Chosen(c));
}

void RecordPagesCommand(PageKeeper& keeper, const WindowContext& windows) {
  if (keeper.RecordingOpen()) {
    keeper.PauseRecording();
    if (AskStopCapture(windows) == 1)
      keeper.ResumeRecording();
    else
      keeper.StopRecording();
    return;
  }
  platform::FileChooser c = Chooser(windows, true, str::TitleRecordPages, str::FilterText,
                                    keeper.RecordingChoice(), "txt", kRecordHelp);
  if (windows.library) {
    c.layout = windows.library->FindDialog(dlg::RecordPages);
    c.library = windows.library;
  }
  RecordTriggers triggers = keeper.triggers();
  for (int id : kTriggerBoxes)
    if (bool* flag = TriggerForControl(triggers, id)) c.checks[id] = *flag ? 1 : 0;
  if (!platform::RunFileChooser(c)) return;
  for (int id : kTriggerBoxes) {
    bool* flag = TriggerForControl(triggers, id);
    const auto box = c.checks.find(id);
    if (flag && box != c.checks.end()) *flag = box->second == 1;
  }
  keeper.StartRecording(Chosen(c), triggers);
}

void RecordNowCommand(PageKeeper& keeper) { keeper.RecordNow(); }

bool RunPageCommand(PageKeeper& keeper, const WindowContext& windows, int command) {
  switch (command) {
    case cmd::Capture:
      CaptureCommand(keeper, windows);
      return true;
    case cmd::RecordPages:
      RecordPagesCommand(keeper, windows);
      return true;
    case cmd::RecordNow:
      RecordNowCommand(keeper);
      return true;
    case cmd::ReplayCapture:
      ReplayCommand(keeper, windows);
      return true;
    default:
      return false;
  }
}

void ReplayCommand(PageKeeper& keeper, const WindowContext& windows) {
  if (!keeper.BeginReplay()) return;
  platform::FileChooser c = Chooser(windows, false, str::TitleReplay, str::FilterCapture,
                                    keeper.ReplayChoice(), "log", kCaptureHelp);
  c.acceptDrops = true;
  if (!platform::RunFileChooser(c)) return;
  keeper.StartReplay(Chosen(c));
}

void FunctionKeyCommand(PageKeeper& keeper, WindowPageHost& host, int command) {
  keeper.BeforeFunctionKey(command);
  if (keeper.replay().Running()) host.replayWindow().Request(Replay::CommandForKey(command));
}

void ShutdownPages(PageKeeper& keeper, WindowPageHost& host) {
  keeper.Shutdown();
  host.CloseReplayWindow();
}

bool HoldCloseForReplay(PageKeeper& keeper, PageHost& host) {
  if (!keeper.replay().Running()) return false;
  host.SetCancel(true);
  return true;
}

}  // namespace corvil::automation
