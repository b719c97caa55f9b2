// Text sending inside corvil: the program's side of the text sender (the
// line, the page, the flags, the busy commands and dialog 16), command 111
// with its chooser, and dialog 21 for the chooser and the directory.
#pragma once

#include <cstdio>

#include "automation/page_windows.h"
#include "automation/text_send_windows.h"
#include "shell/platform/window_messages.h"
#include "shell/settings/text_send_keys.h"

namespace corvil::shell {

// The windows of text sending: dialog 16 while a file goes, the chooser's
// folder and filter as last left.
struct TextSendWiring {
  automation::WindowContext windows;
  automation::TextSendWindow window;
  automation::TextFileChoice choice;
};

// Once the main window exists.
void StartTextSending();
// Command 111: the file chosen, then sent.
void SendTextFileCommand();
// Sends `file` (open for binary reading; closed at the end) with the
// current server's parameters. With `oemText` its bytes are CP437 (a paste
// in mode 143) and go to the line in that code page.
void SendTextFile(std::FILE* file, bool oemText);
// Dialog 21 over `params`; true after OK.
bool EditTextSendParameters(platform::Hwnd owner, settings::TextSendParams& params);
// Types one character of text: through the keyboard encoder, or for CP437
// text the byte the PC code page gives it.
void TypeText(uint8_t c, bool oemText);

void TextSendWindowRestored();
// Keys for dialog 16 ("Arrêter" with Enter or Escape).
bool TextSendDialogMessage(const platform::Message& msg);

}  // namespace corvil::shell
