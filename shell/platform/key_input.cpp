#include "shell/platform/key_input.h"

#include <QKeyEvent>
#include <array>

#include "shell/platform/keyboard.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/platform_state.h"
#include "shell/platform/qt_text.h"

namespace corvil::platform {
namespace detail {
namespace {

std::string TakeChars(uint8_t seq) {
  if (seq == 0) return {};
  std::string out = std::move(State().key_chars[seq]);
  State().key_chars[seq].clear();
  return out;
}

bool TypesNothing(int key) {
  switch (key) {
    case Qt::Key_Delete:
    case Qt::Key_Insert:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Pause:
    case Qt::Key_Print:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Menu:
    case Qt::Key_Clear:
    case Qt::Key_SysReq:
      return true;
    default:
      return key >= Qt::Key_F1 && key <= Qt::Key_F35;
  }
}

}  // namespace

uint16_t VirtualKeyOf(const QKeyEvent& ev) {
  const int k = ev.key();
  const bool keypad = ev.modifiers() & Qt::KeypadModifier;
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<uint16_t>(k);
  if (k >= Qt::Key_0 && k <= Qt::Key_9)
    return static_cast<uint16_t>(keypad ? vk::Numpad0 + (k - Qt::Key_0) : k);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<uint16_t>(vk::F1 + (k - Qt::Key_F1));
  switch (k) {
    case Qt::Key_Backspace:
      return vk::Backspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return vk::Tab;
    case Qt::Key_Clear:
      return vk::Clear;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return vk::Return;
    case Qt::Key_Shift:
      return vk::Shift;
    case Qt::Key_Control:
      return vk::Control;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
      return vk::Menu;
    case Qt::Key_Pause:
      return vk::Pause;
    case Qt::Key_CapsLock:
      return vk::CapsLock;
    case Qt::Key_Escape:
      return vk::Escape;
    case Qt::Key_Space:
      return vk::Space;
    case Qt::Key_PageUp:
      return vk::PageUp;
    case Qt::Key_PageDown:
      return vk::PageDown;
    case Qt::Key_End:
      return vk::End;
    case Qt::Key_Home:
      return vk::Home;
    case Qt::Key_Left:
      return vk::Left;
    case Qt::Key_Up:
      return vk::Up;
    case Qt::Key_Right:
      return vk::Right;
    case Qt::Key_Down:
      return vk::Down;
    case Qt::Key_Print:
    case Qt::Key_SysReq:
      return vk::PrintScreen;
    case Qt::Key_Insert:
      return vk::Insert;
    case Qt::Key_Delete:
      return vk::Delete;
    case Qt::Key_NumLock:
      return vk::NumLock;
    case Qt::Key_ScrollLock:
      return vk::ScrollLock;
    case Qt::Key_Asterisk:
      return keypad ? vk::Multiply : 0x38;
    case Qt::Key_Plus:
      return keypad ? vk::Add : 0xBB;
    case Qt::Key_Minus:
      return keypad ? vk::Subtract : 0xBD;
    case Qt::Key_Period:
      return keypad ? vk::Decimal : 0xBE;
    case Qt::Key_Slash:
      return keypad ? vk::Divide : 0xBF;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
      return 0xBA;
    case Qt::Key_Equal:
      return 0xBB;
    case Qt::Key_Comma:
    case Qt::Key_Less:
      return 0xBC;
    case Qt::Key_Underscore:
      return 0xBD;
    case Qt::Key_Greater:
      return 0xBE;
    case Qt::Key_Question:
      return 0xBF;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
      return 0xC0;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
      return 0xDB;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
      return 0xDC;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
      return 0xDD;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
      return 0xDE;
    default:
      return 0;
  }
}

uint32_t ModifierBitsOf(const QKeyEvent& ev) {
  uint32_t bits = 0;
  if (ev.modifiers() & Qt::ShiftModifier) bits |= key::Shift;
  if (ev.modifiers() & Qt::ControlModifier) bits |= key::Control;
  if (ev.modifiers() & Qt::AltModifier) bits |= key::Alt;
  return bits;
}

std::string CharsOf(const QKeyEvent& ev) {
  const int k = ev.key();
  const bool ctrl = ev.modifiers() & Qt::ControlModifier;
  const bool alt = ev.modifiers() & Qt::AltModifier;
  const bool shift = ev.modifiers() & Qt::ShiftModifier;
  switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return ctrl ? "\n" : "\r";
    case Qt::Key_Backspace:
      return ctrl ? "\x7f" : "\b";
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return ctrl ? "" : "\t";
    case Qt::Key_Escape:
      return "\x1b";
    default:
      break;
  }
  if (TypesNothing(k)) return {};
  if (ctrl && !alt) {
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
      return std::string(1, static_cast<char>(k - Qt::Key_A + 1));
    switch (k) {
      case Qt::Key_BracketLeft:
        return "\x1b";
      case Qt::Key_Backslash:
        return "\x1c";
      case Qt::Key_BracketRight:
        return "\x1d";
      case Qt::Key_Space:
        return " ";
      default:
        return {};
    }
  }
  std::string out;
  for (char32_t cp : ev.text().toUcs4()) {
    if (cp < 0x20 || cp == 0x7F) continue;
    const QString one = QString::fromUcs4(&cp, 1);
    const std::string b = ToAnsi(one);
    if (b != "?" || cp == U'?') out += b;
  }
  // Alt+letter: some platforms give no text with Alt held.
  if (out.empty() && alt && k >= Qt::Key_A && k <= Qt::Key_Z)
    out.push_back(static_cast<char>(shift ? k : k - Qt::Key_A + 'a'));
  return out;
}

uint8_t StashChars(const std::string& chars) {
  const uint8_t seq = State().next_key_seq;
  State().next_key_seq =
      static_cast<uint8_t>(State().next_key_seq == 255 ? 1 : State().next_key_seq + 1);
  State().key_chars[seq] = chars;
  return seq;
}

bool PostKeyEvent(Hwnd hwnd, const QKeyEvent& ev, bool pressed) {
  if (!pressed && ev.isAutoRepeat()) return false;  // a held key repeats its key-down only
  const uint16_t code = VirtualKeyOf(ev);
  const uint32_t mods = ModifierBitsOf(ev);
  const bool sys = (mods & key::Alt) && !(mods & key::Control);
  uint32_t lp = 1 | mods;
  if (pressed) {
    lp |= static_cast<uint32_t>(StashChars(CharsOf(ev))) << 16;
    if (ev.isAutoRepeat()) lp |= 1u << 30;
    return PostMessage(hwnd, sys ? wm::SysKeyDown : wm::KeyDown, code, lp);
  }
  lp |= key::Released | (1u << 30);
  return PostMessage(hwnd, sys ? wm::SysKeyUp : wm::KeyUp, code, lp);
}

}  // namespace detail

bool TranslateMessage(const Message& msg) {
  if (msg.message != wm::KeyDown && msg.message != wm::SysKeyDown) return false;
  const std::string chars = detail::TakeChars(static_cast<uint8_t>((msg.lParam >> 16) & 0xFF));
  if (chars.empty()) return false;
  const uint16_t kind = msg.message == wm::SysKeyDown ? wm::SysChar : wm::Char;
  const uint32_t lp = msg.lParam & ~(0xFFu << 16);
  MessageQueue* q = MessageQueue::Current();
  if (q == nullptr) return false;
  // Ahead of the keys pressed since, in order.
  for (auto it = chars.rbegin(); it != chars.rend(); ++it)
    q->PostMessageAhead(msg.hwnd, kind, static_cast<uint8_t>(*it), lp);
  return true;
}

bool PostKeyPress(Hwnd hwnd, uint16_t virtualKey, uint32_t modifiers, const std::string& chars) {
  modifiers &= key::Shift | key::Control | key::Alt;
  const bool sys = (modifiers & key::Alt) && !(modifiers & key::Control);
  const uint32_t down = 1 | modifiers | (static_cast<uint32_t>(detail::StashChars(chars)) << 16);
  if (!PostMessage(hwnd, sys ? wm::SysKeyDown : wm::KeyDown, virtualKey, down)) return false;
  return PostMessage(hwnd, sys ? wm::SysKeyUp : wm::KeyUp, virtualKey,
                     1 | modifiers | key::Released | (1u << 30));
}

}  // namespace corvil::platform
