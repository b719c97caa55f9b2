#include "shell/main/terminal_host.h"

#include <QRect>

#include "shell/automate/runner.h"
#include "shell/main/ite_wiring.h"
#include "shell/main/page_wiring.h"
#include "shell/main/photo_wiring.h"
#include "shell/main/port_primitives.h"
#include "shell/main/program.h"
#include "shell/main/transfer_wiring.h"
#include "shell/platform/beep.h"
#include "shell/platform/caret.h"
#include "shell/platform/main_window.h"
#include "terminal/row_text.h"

namespace corvil::shell {

namespace {
QRect ToQRect(const terminal::PixelRect& r) {
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}
}  // namespace

int TerminalHost::NextByte(int tenths) { return shell::NextByte(tenths); }
// A replay step plays its bytes in a row and draws the text they leave
// pending at its end (and the replay at a page's end).
bool TerminalHost::InputWaiting() { return P().replaying ? P().in_batch : BytesAvailable() > 0; }
bool TerminalHost::Replaying() { return P().replaying; }

terminal::LineParams TerminalHost::Line() {
  terminal::LineParams line;
  line.modem_type = ModemType();
  if (P().port) {
    const platform::LineSettings& s = P().port->line();
    line.speed = static_cast<long>(s.baud);
    line.parity = s.parity == platform::Parity::None  ? terminal::Parity::None
                  : s.parity == platform::Parity::Odd ? terminal::Parity::Odd
                                                      : terminal::Parity::Even;
  }
  return line;
}

void TerminalHost::Send(const uint8_t* bytes, size_t count) { WriteBytes(bytes, count); }

void TerminalHost::Beep() { platform::MessageBeep(); }

std::string TerminalHost::ArmedCallNumber() {
  return P().call_armed ? P().live.modem.phone_number : std::string();
}
void TerminalHost::DisarmCall() { P().call_armed = false; }

void TerminalHost::PostCommand(int command) {
  platform::PostMessage(P().window, platform::wm::Command, static_cast<uint16_t>(command), 0);
}

void TerminalHost::PulseDtr() {
  if (P().port) P().port->DropDtr(10);
}

void TerminalHost::PhotoStart(long length) { StartPhoto(length); }

void TerminalHost::CaretMoved() {
  RenderingHost::CaretMoved();
  if (P().in_batch) {
    P().caret_stale = true;
  } else {
    SyncCaret();
  }
}

void TerminalHost::PageClearing() {
  ClearPhotos();
  CloseIte();
}
void TerminalHost::IteControl(uint8_t control) { IteControlByte(control); }

void TerminalHost::ModeChanged(int mode) {
  if (P().modes) P().modes->ModeChanged(mode);
  SyncCaret();
}

void TerminalHost::WriteByte(uint8_t byte) { shell::WriteByte(byte); }
void TerminalHost::SendBreak() {
  if (P().port) P().port->SendBreak();
}
int TerminalHost::DataBits() { return P().port ? P().port->line().dataBits : 7; }
int TerminalHost::ModemType() { return P().startup.server.modem_type; }
bool TerminalHost::CarrierPresent() { return P().port && P().port->CarrierPresent(); }
void TerminalHost::RecordPage(int command) { RecordPageForKey(command); }
void TerminalHost::WritePageMarker() { WritePageMarkerNow(); }
void TerminalHost::ReplayCommand(int command) { ReplayWindowRequest(command); }

int TerminalHost::CellWidth() { return P().renderer->cell().width; }
int TerminalHost::CellHeight() { return P().renderer->cell().height; }
bool TerminalHost::TransferRunning() { return shell::TransferRunning(); }
bool TerminalHost::PictureShown() { return P().renderer->splash_shown(); }

void TerminalHost::ShowHighlight(const terminal::PixelRect& rect) {
  P().renderer->Highlight(ToQRect(rect));
  ShowDrawn();
}

void TerminalHost::HideHighlight(const terminal::PixelRect&) {
  P().renderer->RemoveHighlight();
  ShowDrawn();
}

void TerminalHost::ConfinePointer() { platform::SetCapture(P().window); }
void TerminalHost::ReleasePointer() { platform::ReleaseCapture(); }

void SyncCaret() {
  Program& p = P();
  p.caret_stale = false;
  if (!p.renderer || !p.caret_exists) return;
  const display::Caret& c = p.renderer->caret();
  platform::SetCaretPos(c.rect.x(), c.rect.y());
  // The platform counts shows and hides: only a change is passed on.
  if (c.shown == p.caret_shown) return;
  p.caret_shown = c.shown;
  if (c.shown) {
    platform::ShowCaret(p.window);
  } else {
    platform::HideCaret(p.window);
  }
}

void ShowDrawn() {
  Program& p = P();
  if (p.window == 0) return;
  const QRect r = p.surface.TakeDamage();
  if (r.isEmpty()) return;
  const platform::Rect rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  platform::InvalidateRect(p.window, &rect, false);
}

void DecodeReceivedByte(int byte) {
  Program& p = P();
  if (!p.terminal || byte < 0) return;
  if (p.renderer && p.renderer->splash_shown()) {
    p.renderer->DropSplash();
    SyncCaret();
  }
  p.terminal->decoder.DecodeByte(static_cast<uint8_t>(byte));
  if (!p.in_batch) ShowDrawn();
}

std::string PageRowText(int row) {
  if (!P().terminal) return {};
  const terminal::Page& page = P().terminal->page;
  std::string buffer(static_cast<size_t>(page.columns()) + 1, '\0');
  buffer.resize(static_cast<size_t>(terminal::RowText(page, row, buffer.data())));
  return buffer;
}

}  // namespace corvil::shell
