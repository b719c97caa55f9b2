// What capture, page recording and replay need from the main program. The
// program implements this over its page, its port primitives, its windows and
// its message queue; the tests implement it over plain data.
#pragma once

#include <cstdint>
#include <string>

namespace corvil::automation {

// The two forms of error box these features show.
enum class ErrorBox {
  Plain,      // stop icon, no caption of its own, owned by the window with the focus
  Captioned,  // stop icon, captioned with the program's title
};

class PageHost {
 public:
  virtual ~PageHost() = default;

  // The screen: rows 0 to ScreenRows() - 1 (the status row included) and the
  // Windows-1252 text of one row, trailing blanks removed (the row text).
  virtual int ScreenRows() const = 0;
  virtual std::string RowText(int row) const = 0;
  virtual int DisplayMode() const = 0;  // mode::Videotex40 ... mode::Bbs

  // A worker program owns the line (upload or download).
  virtual bool TransferRunning() const = 0;
  // The photo worker is decoding a picture.
  virtual bool PhotoRunning() const = 0;

  // The program-wide cancel flag and the deferred close.
  virtual bool CancelRequested() const = 0;
  virtual void SetCancel(bool on) = 0;
  virtual bool QuitPending() const = 0;

  // A message box with the text of string `id`.
  virtual void ShowError(int id, ErrorBox box) = 0;
  // Posts a command to the main window (cmd::Quit is the close request).
  virtual void PostCommand(int id) = 0;

  // The decoder side. NextByte is the program's own NextByte(tenths): during
  // a replay it reads through Replay::NextByte. Wait(tenths) keeps messages
  // and the port served; it returns early when the program quits.
  virtual int NextByte(int tenths) = 0;
  virtual void DecodeByte(int byte) = 0;
  virtual void FlushText() = 0;
  virtual void Wait(int tenths) = 0;
  // A posted message waits to be handled. A host that cannot tell says yes:
  // the replay then plays one byte per step.
  virtual bool MessageWaiting() const { return true; }

  // The replay's effects on the screen, the menus and its window.
  virtual void ResetPage() = 0;
  virtual void SetBusyCursor(bool on) = 0;
  virtual void GreyBusyCommands() = 0;
  virtual void EnableBusyCommands() = 0;
  // Dialog 15 with its scroll bar over 1..pages, at position 1; the program
  // defers it while the main window is minimised.
  virtual void OpenReplayWindow(int pages) = 0;
  virtual void CloseReplayWindow() = 0;
  // After a page request: the thumb goes to `position`, and when the replay
  // window is active the focus goes to its stop button.
  virtual void ShowReplayRequest(int position) = 0;
  // Posts one replay step to the main window: a message that carries
  // `token` (never 0) back to Replay::Step, for example the received-data
  // message with the token as its second parameter.
  virtual void PostReplayStep(uint32_t token) = 0;

  // Menu-bar item 112 "En&registrer" greyed or enabled, menu bar redrawn.
  virtual void EnableRecordNow(bool on) = 0;
};

}  // namespace corvil::automation
