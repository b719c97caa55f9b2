// What the macro engine needs from the main program: the keyboard's way to
// the line, the received bytes and the display of them, the clock, the
// program-wide cancel flag, the prompts and the progress window, and the
// macro file. The program implements it over its port primitives and its
// windows; the tests implement it over a script of received bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace corvil::automation {

class MacroHost {
 public:
  virtual ~MacroHost() = default;

  // A character as if typed (the keyboard encoder, mode-dependent).
  virtual void EncodeChar(uint8_t c) = 0;
  // One byte to the line as it is.
  virtual void WriteByte(uint8_t byte) = 0;
  // A Minitel function key, commands 701-709, carried out before returning.
  virtual void FunctionKey(int command) = 0;

  // The next received byte, waiting at most `tenths` tenths of a second
  // (never 0 here); -1 when none came. Window messages are served meanwhile.
  virtual int NextByte(int tenths) = 0;
  // `tenths` tenths of a second of message handling and port reading.
  virtual void Wait(int tenths) = 0;
  // Shows a received byte (the decoder may pull further bytes itself).
  virtual void DecodeByte(uint8_t byte) = 0;
  virtual uint64_t NowMs() = 0;

  // The program-wide cancel flag ("Annuler", the bar closed, quitting).
  virtual bool CancelRequested() = 0;

  // The progress window shows `status`; it is created when `create` is set
  // and none exists yet (an empty status only updates one that exists).
  virtual void ShowStatus(const std::string& status, bool create) = 0;
  // Dialog 3 with `prompt` in place of its own label when one is given, or
  // dialog 12 (hidden characters) for a password. False for "Annuler";
  // otherwise `answer` holds at most 32 characters.
  virtual bool AskParameter(const std::optional<std::string>& prompt, std::string* answer) = 0;
  virtual bool AskPassword(std::string* answer) = 0;

  // The main window minimised without being activated, or restored.
  virtual void Minimise() = 0;
  virtual void Restore() = 0;

  // The text of macro `number` (0-9) of `level` (1-30); empty when none.
  virtual std::string LoadMacro(int level, int number) = 0;
};

}  // namespace corvil::automation
