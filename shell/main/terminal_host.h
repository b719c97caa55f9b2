// The main window's side of the terminal core: received bytes from the
// ring, answers to the line, redraws to the renderer, commands posted to
// the main window; and what the keyboard and the clickable words ask of it.
#pragma once

#include <string>

#include "display/rendering_host.h"
#include "terminal/clickable_words.h"
#include "terminal/host.h"
#include "terminal/keyboard.h"

namespace corvil::shell {

class TerminalHost : public display::RenderingHost<terminal::Host>,
                     public terminal::KeyboardHost,
                     public terminal::WordHost {
 public:
  // terminal::Host
  int NextByte(int tenths) override;
  bool InputWaiting() override;
  bool Replaying() override;
  terminal::LineParams Line() override;
  void Send(const uint8_t* bytes, size_t count) override;
  void Beep() override;
  void PostCommand(int command) override;
  void PulseDtr() override;
  void PhotoStart(long length) override;
  void CaretMoved() override;
  void PageClearing() override;
  void IteControl(uint8_t control) override;
  void ModeChanged(int mode) override;
  std::string ArmedCallNumber() override;
  void DisarmCall() override;

  // terminal::KeyboardHost
  void WriteByte(uint8_t byte) override;
  void SendBreak() override;
  int DataBits() override;
  int ModemType() override;
  bool CarrierPresent() override;
  void RecordPage(int command) override;
  void WritePageMarker() override;
  void ReplayCommand(int command) override;

  // terminal::WordHost
  int CellWidth() override;
  int CellHeight() override;
  bool TransferRunning() override;
  bool PictureShown() override;
  void ShowHighlight(const terminal::PixelRect& rect) override;
  void HideHighlight(const terminal::PixelRect& rect) override;
  void ConfinePointer() override;
  void ReleasePointer() override;
};

// The caret of the main window placed and shown as the renderer says.
void SyncCaret();
// What the renderer drew, invalidated on the window so that it is shown.
void ShowDrawn();
// A byte read from the line by a waiting operation, to the decoder (the
// splash goes first) and to the screen.
void DecodeReceivedByte(int byte);
// The row text of `row` of the page (Windows-1252, or CP437 in mode 143).
std::string PageRowText(int row);

}  // namespace corvil::shell
