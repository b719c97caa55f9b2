// The state the ITE browser's windows share (shell/main/ite_wiring.cpp
// owns it): the listing, the windows, the text being read, the téléliste's
// progress; and the few calls its files make of one another.
#pragma once

#include <cstdint>
#include <string>

#include "shell/platform/window_messages.h"
#include "transfer/ite/actions.h"
#include "transfer/ite/listing.h"
#include "transfer/ite/text_reader.h"

namespace corvil::shell {

struct IteSession {
  ite::Listing listing;
  ite::SortOrder sort = ite::SortOrder::Date;
  platform::Hwnd dialog = 0, description = 0, contents = 0, telelist = 0;
  std::string previousTitle;

  ite::TextReader reader;
  platform::Hwnd textWindow = 0;  // the window the text being read goes to
  uint64_t lastByteMs = 0, lastShownMs = 0;
  std::size_t countShown = 0;

  bool telelistRunning = false;
  bool waitingQuiet = false;  // a téléliste download ended: the line must go quiet
};

// Null while the browser is closed.
IteSession* Ite();
// A native path in the ITE work directory for a plain name from the server
// or the téléliste; empty when the name would lead anywhere else.
std::string IteDirectoryPath(const std::string& name);
// A text is being read or a transfer runs: nothing is sent.
bool IteBusy();
// What a Minitel user would type: the bytes, then the function key.
void IteSend(const ite::Action& action);
// The selected position of the icon list (-1: none), and a new one with
// its information bar.
int IteSelected();
void IteSelect(int position);

// The téléliste (shell/main/ite_telelist.cpp): the selected file joins it;
// the next file is asked for once the line went quiet after a download.
void AddSelectedToTelelist();
void TelelistNext();

}  // namespace corvil::shell
