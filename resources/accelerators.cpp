// The two accelerator tables: "VIDEOTEX" for modes 140 and 141, "TELEINFO"
// for modes 142 and 143. Both start with the same Alt+letter commands, given
// as characters in both cases, and the keys common to every mode.
#include <array>
#include <cstddef>

#include "resources/builders.h"
#include "resources/definitions.h"

namespace corvil::res {
namespace {

constexpr uint8_t V = accelflag::Virtual;
constexpr uint8_t Sh = accelflag::Shift;
constexpr uint8_t Ct = accelflag::Control;
constexpr uint8_t Al = accelflag::Alt;

constexpr Accelerator A(uint8_t flags, uint16_t key, int command) {
  return {flags, key, static_cast<uint16_t>(command)};
}
// The keys every mode shares: Alt+letter as characters in both cases, then
// the virtual keys.
constexpr size_t kCommonCount = 13 * 2 + 4 + 10;

constexpr std::array<Accelerator, kCommonCount> CommonKeys() {
  constexpr struct {
    char letter;
    int command;
  } kAltLetters[] = {
      {'c', cmd::ClearScreen},   {'d', cmd::ReceiveFile},  {'g', cmd::RecordPages},
      {'h', cmd::HangUp},        {'k', cmd::FunctionKeys}, {'l', cmd::Capture},
      {'m', cmd::DefineMacros},  {'n', cmd::Directory},    {'p', cmd::Print},
      {'t', cmd::SendText},      {'u', cmd::SendFile},     {'x', cmd::Quit},
      {'y', cmd::ReplayCapture},
  };
  std::array<Accelerator, kCommonCount> keys{};
  size_t n = 0;
  for (const auto& [letter, command] : kAltLetters) {
    keys[n++] = A(Al, static_cast<uint16_t>(letter), command);
    keys[n++] = A(Al, static_cast<uint16_t>(letter - 'a' + 'A'), command);
  }
  keys[n++] = A(V | Sh, vk::Insert, cmd::Paste);
  keys[n++] = A(V | Ct, vk::Insert, cmd::CopyAll);
  keys[n++] = A(V, vk::Return, cmd::Envoi);
  keys[n++] = A(V, vk::F1, cmd::HelpIndex);
  for (int i = 0; i <= cmd::Macro10 - cmd::Macro1; ++i)
    keys[n++] = A(V | Sh, static_cast<uint16_t>(vk::F1 + i), cmd::Macro1 + i);
  return keys;
}

template <size_t N>
constexpr std::array<Accelerator, kCommonCount + N> WithCommonKeys(const Accelerator (&own)[N]) {
  std::array<Accelerator, kCommonCount + N> keys{};
  const auto common = CommonKeys();
  for (size_t i = 0; i < kCommonCount; ++i) keys[i] = common[i];
  for (size_t i = 0; i < N; ++i) keys[kCommonCount + i] = own[i];
  return keys;
}

constexpr Accelerator kVideotexOwn[] = {
    A(V, vk::Tab, cmd::Suite),
    A(V | Sh, vk::Tab, cmd::Retour),
    A(V, vk::Up, cmd::Retour),
    A(V, vk::Left, cmd::Correction),
    A(V, vk::Down, cmd::Suite),
    A(V, vk::Right, cmd::Envoi),
    A(V, vk::Home, cmd::Sommaire),
    A(V, vk::Delete, cmd::Annulation),
    A(V, vk::Backspace, cmd::Correction),
    A(V, vk::PageDown, cmd::Repetition),
    A(V, vk::PageUp, cmd::Guide),
    A(V, vk::Insert, cmd::VtInsert),
    A(V | Ct, vk::Up, cmd::VtUp),
    A(V | Ct, vk::Down, cmd::VtDown),
    A(V | Ct, vk::Left, cmd::VtLeft),
    A(V | Ct, vk::Right, cmd::VtRight),
    A(V | Ct, vk::Home, cmd::VtHome),
    A(V | Ct, vk::PageDown, cmd::VtInsertLine),
    A(V | Ct, vk::PageUp, cmd::VtDeleteLine),
    A(V | Ct, vk::Delete, cmd::VtDelete),
    A(V | Ct, vk::End, cmd::ConnexionFin),
};

constexpr Accelerator kTeleinfoOwn[] = {
    A(V | Ct, vk::F1, cmd::VtPf1),
    A(V | Ct, vk::F1 + 1, cmd::VtPf2),
    A(V | Ct, vk::F1 + 2, cmd::VtPf3),
    A(V | Ct, vk::F1 + 3, cmd::VtPf4),
    A(V, vk::Insert, cmd::VtInsert),
    A(V | Ct, vk::Delete, cmd::VtClearScreen),
    A(V, vk::Delete, cmd::VtDelete),
    A(V, vk::PageUp, cmd::VtDeleteLine),
    A(V, vk::PageDown, cmd::VtInsertLine),
    A(V, vk::Home, cmd::VtHome),
    A(V, vk::Up, cmd::VtUp),
    A(V, vk::Down, cmd::VtDown),
    A(V, vk::Left, cmd::VtLeft),
    A(V, vk::Right, cmd::VtRight),
    A(V, vk::Pause, cmd::VtBreak),
};

constexpr auto kVideotex = WithCommonKeys(kVideotexOwn);
constexpr auto kTeleinfo = WithCommonKeys(kTeleinfoOwn);

}  // namespace

const AcceleratorTable kVideotexKeys = {accel::Videotex, kVideotex.data(),
                                        static_cast<uint16_t>(kVideotex.size())};
const AcceleratorTable kTeleinfoKeys = {accel::Teleinfo, kTeleinfo.data(),
                                        static_cast<uint16_t>(kTeleinfo.size())};

}  // namespace corvil::res
