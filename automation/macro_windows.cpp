#include "automation/macro_windows.h"

#include "automation/macro_engine.h"
#include "automation/page_windows.h"
#include "resources/ids.h"
#include "shell/platform/dialog.h"
#include "shell/platform/keyboard.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/window.h"

namespace corvil::automation {
namespace {

namespace wm = platform::wm;
namespace pr = ctl::prompt;

struct Prompt {
  const WindowContext* context;
  std::string caption;  // empty: the template's
  std::optional<std::string> label;
  bool password;
  std::string* answer;
};

platform::LResult PromptProc(Prompt& p, platform::Hwnd h, uint16_t msg, uint16_t wp) {
  switch (msg) {
    case wm::InitDialog:
      if (!p.caption.empty()) platform::SetWindowText(h, p.caption);
      if (p.label) platform::SetDlgItemText(h, pr::Label, *p.label);
      platform::LimitDlgItemText(h, pr::Answer, static_cast<int>(kMacroQuoted));
      platform::SetDlgItemFocus(h, pr::Answer);
      return 0;
    case wm::Command:
      if (wp == cmd::Ok) {
        std::string text = platform::GetDlgItemText(h, pr::Answer);
        p.answer->assign(text, 0, std::min(text.size(), kMacroQuoted));
        WipeText(text);
        // What was typed leaves the field before the dialog goes.
        if (p.password) platform::SetDlgItemText(h, pr::Answer, "");
        platform::EndDialog(h, 1);
      } else if (wp == cmd::Cancel) {
        if (p.password) platform::SetDlgItemText(h, pr::Answer, "");
        platform::EndDialog(h, 0);
      } else if (wp == cmd::Help) {
        p.context->Help(0);
      }
      return 1;
    case wm::KeyDown:
      if (wp == platform::vk::F1) {
        p.context->Help(0);
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

bool RunPrompt(Prompt p, int templateId) {
  if (p.context == nullptr || p.context->library == nullptr) return false;
  p.answer->clear();
  const int result = platform::DialogBox(
      *p.context->library, templateId, p.context->main,
      [&p](platform::Hwnd h, uint16_t m, uint16_t w, uint32_t) { return PromptProc(p, h, m, w); });
  return result == 1;
}

}  // namespace

void MacroProgressWindow::Attach(const WindowContext& context, std::function<void()> cancel) {
  context_ = &context;
  cancel_ = std::move(cancel);
}

void MacroProgressWindow::Show(const std::string& status, bool create) {
  status_ = status;
  if (hwnd_ != 0) {
    platform::SetDlgItemText(hwnd_, ctl::macroprogress::Status, status_);
    return;
  }
  if (!create || context_ == nullptr) return;
  if (platform::IsIconic(context_->main)) {
    deferred_ = true;
    return;
  }
  Create();
}

void MacroProgressWindow::MainWindowRestored() {
  if (deferred_ && hwnd_ == 0 && !status_.empty()) Create();
}

void MacroProgressWindow::Create() {
  deferred_ = false;
  if (context_->library == nullptr) return;
  hwnd_ = platform::CreateDialog(*context_->library, dlg::MacroProgress, context_->main,
                                 [this](platform::Hwnd, uint16_t m, uint16_t w, uint32_t) {
                                   if (m == wm::InitDialog) return platform::LResult{1};
                                   // "Annuler" and the system close.
                                   if (m == wm::Command && w == cmd::Cancel && cancel_) cancel_();
                                   return platform::LResult{m == wm::Command};
                                 });
  if (hwnd_ == 0) return;
  platform::SetDlgItemText(hwnd_, ctl::macroprogress::Status, status_);
  platform::SetFocus(context_->main);
}

void MacroProgressWindow::Close() {
  deferred_ = false;
  status_.clear();
  const platform::Hwnd h = hwnd_;
  hwnd_ = 0;
  if (h != 0 && platform::IsWindow(h)) platform::DestroyWindow(h);
}

bool AskMacroParameter(const WindowContext& context, const std::string& caption,
                       const std::optional<std::string>& prompt, std::string* answer) {
  return RunPrompt({&context, caption, prompt, false, answer}, dlg::Parameter);
}

bool AskMacroPassword(const WindowContext& context, std::string* answer) {
  return RunPrompt({&context, std::string(), std::nullopt, true, answer}, dlg::Password);
}

}  // namespace corvil::automation
