#include "shell/commands/about_box.h"

#include <array>
#include <string>
#include <string_view>

#include "resources/ids.h"
#include "shell/main/program.h"
#include "shell/platform/dialog.h"

namespace corvil::shell::commands {

namespace {

// The free text is kept with every bit inverted and turned back only while
// the box is open.
template <size_t N>
constexpr std::array<unsigned char, N - 1> Inverted(const char (&text)[N]) {
  std::array<unsigned char, N - 1> out{};
  for (size_t i = 0; i + 1 < N; ++i) out[i] = static_cast<unsigned char>(~text[i]);
  return out;
}

constexpr auto kFreeText = Inverted("Terminal Vid\xe9otex et terminal texte pour Linux.");

platform::LResult AboutProc(platform::Hwnd dialog, uint16_t message, uint16_t wParam, uint32_t) {
  if (message == platform::wm::InitDialog) {
    std::string text(kFreeText.size(), '\0');
    for (size_t i = 0; i < kFreeText.size(); ++i) text[i] = static_cast<char>(~kFreeText[i]);
    platform::SetDlgItemText(dialog, ctl::about::FreeText, text);
    return 1;
  }
  if (message == platform::wm::Command && (wParam == cmd::Ok || wParam == cmd::Cancel)) {
    platform::EndDialog(dialog, wParam);
    return 1;
  }
  return 0;
}

}  // namespace

void ShowAboutBox() {
  Program& p = P();
  platform::DialogBox(*p.library, dlg::About, p.window, AboutProc);
}

}  // namespace corvil::shell::commands
