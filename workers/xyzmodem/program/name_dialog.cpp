#include "workers/xyzmodem/program/name_dialog.h"

#include <QApplication>
#include <cstdlib>

#include "resources/builders.h"
#include "shell/platform/automation_hooks.h"
#include "shell/platform/beep.h"
#include "shell/platform/dialog.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/qt_messages.h"
#include "workers/xyzmodem/program/dialog_module.h"

namespace corvil::xyzmodem {
namespace {

using namespace res::build;
namespace wm = platform::wm;

constexpr res::Control kControls[] = {
    Label("Nom du fichier :", 8, 10, 60, 8),
    Edit(kNameEdit, 70, 8, 110, 12),
    DefButton(cmd::Ok, "OK", 38, 30, 50, 14),
    Button(cmd::Cancel, "Annuler", 100, 30, 50, 14),
};
constexpr res::Dialog kTemplate = {kNameDialog,
                                   "R\xE9"
                                   "ception XModem",
                                   "Helv",
                                   8,
                                   40,
                                   40,
                                   190,
                                   52,
                                   res::dialogflag::Caption | res::dialogflag::SystemMenu,
                                   kControls,
                                   static_cast<uint16_t>(std::size(kControls))};

constexpr uint16_t kRunSteps = wm::User + 1;
constexpr uint16_t kWatchTimer = 1;

// A window system to show the dialog on: the program starts without one,
// since only this dialog needs it.
bool EnsureApplication(std::string& failure) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) return true;
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((qpa == nullptr || *qpa == '\0') && (x == nullptr || *x == '\0') &&
      (wayland == nullptr || *wayland == '\0')) {
    failure = "no display to show the file name dialog on";
    return false;
  }
  static int argc = 1;
  static char arg0[] = "cvilxyzm";
  static char* argv[] = {arg0, nullptr};
  platform::QuietQtMessages();
  new QApplication(argc, argv);  // lives until the program ends
  return true;
}

void Apply(platform::Hwnd dialog, const DialogSteps& steps) {
  namespace am = platform::automation;
  for (const DialogAction& a : steps.actions) {
    switch (a.kind) {
      case DialogAction::Kind::Set:
        am::SetText(dialog, a.control, a.text);
        break;
      case DialogAction::Kind::Check:
        am::Check(dialog, a.control, a.text == "1");
        break;
      case DialogAction::Kind::Select:
        am::Select(dialog, a.control, a.text);
        break;
      case DialogAction::Kind::Press:
        am::Press(dialog, a.control);
        break;
    }
  }
}

}  // namespace

bool AskDownloadName(platform::Hwnd owner, std::string& name, std::vector<DialogSteps>& steps,
                     const std::function<bool()>& cancelled, std::string& failure) {
  if (!EnsureApplication(failure)) return false;
  std::optional<DialogSteps> mine;
  for (auto it = steps.begin(); it != steps.end(); ++it) {
    if (it->templateId == kNameDialog) {
      mine = std::move(*it);
      steps.erase(it);
      break;
    }
  }
  std::string typed;
  platform::MessageQueue* queue = platform::MessageQueue::Current();
  // ASKPROC.
  auto proc = [&](platform::Hwnd dlg, uint16_t message, uint16_t wParam,
                  uint32_t) -> platform::LResult {
    switch (message) {
      case wm::InitDialog:
        platform::LimitDlgItemText(dlg, kNameEdit, kNameMax);
        if (queue) queue->SetTimer(dlg, kWatchTimer, 100);
        if (mine) platform::PostMessage(dlg, kRunSteps, 0, 0);
        return 1;
      case kRunSteps:
        if (mine) Apply(dlg, *mine);
        return 1;
      case wm::Timer:
        // The host's cancel, or the host gone, closes the dialog as "Annuler".
        if (cancelled && cancelled()) platform::EndDialog(dlg, 0);
        return 1;
      case wm::Command:
        if (wParam == cmd::Ok) {
          typed = platform::GetDlgItemText(dlg, kNameEdit).substr(0, kNameMax);
          platform::EndDialog(dlg, 1);
          return 1;
        }
        if (wParam == cmd::Cancel) {
          platform::EndDialog(dlg, 0);
          return 1;
        }
        return 0;
      default:
        return 0;
    }
  };
  const int result = platform::DialogBoxIndirect(kTemplate, owner, proc);
  if (result < 0) {
    failure = "the file name dialog cannot be shown";
    return false;
  }
  if (result != 1) return false;
  name = typed;
  return true;
}

}  // namespace corvil::xyzmodem

// The module's entry, looked up by the worker when it loads it.
extern "C" __attribute__((visibility("default"))) const corvil::xyzmodem::DialogModule*
corvil_xyzmodem_dialogs() {
  static const corvil::xyzmodem::DialogModule module = {corvil::xyzmodem::kDialogModuleVersion,
                                                        &corvil::xyzmodem::AskDownloadName};
  return &module;
}
