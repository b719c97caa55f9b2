#include "shell/commands/about_box.h"

#include <array>

#include "resources/ids.h"
#include "shell/platform/dialog.h"
#include "shell/platform/help.h"
#include "shell/platform/keyboard.h"
#include "shell/platform/message_queue.h"

namespace corvil::shell::commands {
namespace {

namespace wm = platform::wm;

template <size_t N>
struct Inverted {
  std::array<char, N - 1> bytes{};
  consteval explicit Inverted(const char (&text)[N]) {
    for (size_t i = 0; i + 1 < N; ++i)
      bytes[i] = static_cast<char>(~static_cast<unsigned char>(text[i]));
  }
};

// Kept inverted so that the text is not read straight out of the program.
constexpr Inverted kText(
    "Emulateur Vid\xE9otex 40 et 80 colonnes, terminal Unix et BBS.\r\n"
    "Transferts DAX, XModem, YModem, ZModem et Kermit.\r\n"
    "\xA9 Corvil. Tous droits r\xE9serv\xE9s.");

}  // namespace

std::string_view StoredAboutText() { return {kText.bytes.data(), kText.bytes.size()}; }

std::string AboutText() {
  std::string text(StoredAboutText());
  for (char& c : text) c = static_cast<char>(~static_cast<unsigned char>(c));
  return text;
}

void ShowAboutBox(const platform::ResourceLibrary& library, platform::Hwnd owner,
                  const std::string& helpFile) {
  platform::DialogBox(
      library, dlg::About, owner,
      [owner, helpFile](platform::Hwnd box, uint16_t message, uint16_t wParam, uint32_t) {
        switch (message) {
          case wm::InitDialog:
            platform::SetDlgItemText(box, ctl::about::FreeText, AboutText());
            return platform::LResult{1};
          case wm::KeyDown:
            // The help key of the program's dialogs, though this one has no
            // "Aide" button.
            if (wParam == platform::vk::F1) platform::PostMessage(box, wm::Command, cmd::Help, 0);
            return platform::LResult{0};
          case wm::Command:
            if (wParam == cmd::Ok || wParam == cmd::Cancel) {
              platform::EndDialog(box, wParam);
              return platform::LResult{1};
            }
            if (wParam == cmd::Help) {
              platform::WinHelp(owner, helpFile, platform::help::Index, 0);
              return platform::LResult{1};
            }
            return platform::LResult{0};
          default:
            return platform::LResult{0};
        }
      });
}

}  // namespace corvil::shell::commands
