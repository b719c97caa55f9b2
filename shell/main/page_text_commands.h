// The page as text: printing it (106), copying it to the clipboard (202),
// and typing the clipboard's text to the server (201), a text of several
// lines through the text sender.
#pragma once

namespace corvil::shell {

void PrintPage();
void CopyPage();
void PasteText();

}  // namespace corvil::shell
