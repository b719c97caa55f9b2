// The program-wide state of corvil: what start-up acquires and shutdown
// releases, in that order, and the flags of the main loop.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "comm/comm_port.h"
#include "comm/live_entry.h"
#include "display/glyph_font.h"
#include "display/mode_control.h"
#include "display/page_view.h"
#include "display/renderer.h"
#include "display/surface.h"
#include "shell/commands/commands.h"
#include "shell/main/auto_start.h"
#include "shell/main/command_host.h"
#include "shell/main/directory_wiring.h"
#include "shell/main/key_reminder.h"
#include "shell/main/macro_wiring.h"
#include "shell/main/page_wiring.h"
#include "shell/platform/accelerators.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/resource_library.h"
#include "shell/platform/shared_memory.h"
#include "shell/settings/key_access.h"
#include "shell/settings/startup_settings.h"
#include "terminal/clickable_words.h"
#include "terminal/keyboard.h"
#include "terminal/terminal.h"
#include "transfer/workerlink/messages.h"
#include "transfer/workerlink/transfer_block.h"

class QApplication;

namespace corvil::display {
class PictureSource;
}

namespace corvil::shell {

class TerminalHost;
class ShellPortHost;
class MainDisplay;
struct Automation;
struct PhotoWiring;
struct TransferWiring;
struct TextSendWiring;
struct IteSession;

// Key and section names come from the library's string table, for as long
// as this lives.
class LibraryStrings : public settings::StringSource {
 public:
  explicit LibraryStrings(const platform::ResourceLibrary& library) : library_(library) {
    settings::UseStringSource(this);
  }
  ~LibraryStrings() override { settings::UseStringSource(nullptr); }
  LibraryStrings(const LibraryStrings&) = delete;
  LibraryStrings& operator=(const LibraryStrings&) = delete;
  std::string Text(int id) const override { return std::string(library_.String(id)); }

 private:
  const platform::ResourceLibrary& library_;
};

// Posted when the port's descriptor has data: read it now, not at the next tick.
constexpr uint16_t kPortReadable = platform::wm::User + 1;
constexpr uint16_t kTimerId = 1;
constexpr uint32_t kTickMs = 100;
// How often what was drawn is shown while a stream arrives.
constexpr uint64_t kShowEveryMs = 20;

// The one owner of corvil's state. Start-up fills the members in its own
// order; the members are declared so that each outlives what uses it, and
// they go in reverse order of declaration once the main window is closed.
struct Program {
  Program();
  // Closes the main window (whose procedure reaches every member) and the
  // help, then lets the members go, last declared first.
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  std::unique_ptr<platform::ResourceLibrary> library;
  std::unique_ptr<LibraryStrings> strings;
  int argc = 0;  // the application keeps a reference to it
  std::unique_ptr<QApplication> app;
  std::unique_ptr<platform::MessageQueue> queue;
  std::unique_ptr<platform::SharedBlock> transfer_memory;
  std::unique_ptr<transfer::TransferBlock> block;

  std::unique_ptr<TerminalHost> host;
  std::unique_ptr<terminal::Terminal> terminal;
  std::unique_ptr<terminal::Keyboard> keyboard;
  std::unique_ptr<terminal::ClickableWords> words;

  glyphs::GlyphFont glyphs;
  std::unique_ptr<display::PageView> view;
  display::Surface surface;
  std::unique_ptr<display::PictureSource> pictures;  // the start-up picture's
  std::unique_ptr<display::Renderer> renderer;
  std::unique_ptr<MainDisplay> display;
  std::unique_ptr<display::ModeControl> modes;

  // The server in use and the directory with its dialer.
  comm::LiveEntry live;
  std::unique_ptr<DirectoryWiring> directory;
  std::unique_ptr<ShellPortHost> port_host;
  std::unique_ptr<comm::CommPort> port;
  std::unique_ptr<PhotoWiring> photos;
  std::unique_ptr<TransferWiring> transfers;  // null: no transfer can run
  std::unique_ptr<IteSession> ite;            // null while the ITE browser is closed
  bool ite_closing = false;
  ProgramCommandHost command_host;
  std::unique_ptr<commands::Commands> commands;  // with the keypad
  std::unique_ptr<TextSendWiring> text_send;
  // Outlives the macros and the pages: what their end logs is in the run's log.
  std::unique_ptr<Automation> automation;
  std::unique_ptr<MacroWiring> macros;  // the engine, its windows and the bar
  std::unique_ptr<PageWiring> pages;    // capture, page recording, replay

  platform::Hwnd window = 0;
  transfer::MessageNumbers messages;
  uint16_t commdlg_help = 0;
  KeyReminderMenu key_reminder;
  platform::Haccel accel_videotex = nullptr;
  platform::Haccel accel_teleinfo = nullptr;
  std::string program_name;
  std::string current_section;
  settings::StartupSettings startup;
  unsigned saved_blink_ms = 0;
  bool caret_exists = false;
  bool caret_shown = false;
  // While a batch of received or replayed bytes is decoded the caret follows
  // the cursor once, at the end of the batch or before the next message is
  // handled; a replayed batch is shown once, at its end.
  bool in_batch = false;
  bool caret_stale = false;

  // The loop's flags.
  bool quitting = false;
  bool cancel = false;
  bool quit_pending = false;
  bool decoding = false;
  bool received_posted = false;  // a WM_USER is on its way
  AutoStartHistory history;
  platform::Hwnd worker = 0;
  bool jpeg_running = false;
  int jpeg_send = 0;  // the JPEGSend setting, read at start-up
  // Bytes looked at past a photograph's data: the stream goes on with them.
  std::deque<uint8_t> returned;
  bool replaying = false;
  bool macro_running = false;
  bool text_sending = false;
  bool dialing = false;
  // A call was placed with "Appeler": the service code of its number goes
  // out once, when the service asks for it (ESC 0x20 ... '0').
  bool call_armed = false;
  bool ite_open = false;

  int notify_fd = -1;  // the descriptor a readable notification is armed on
  uint64_t last_decode_ms = 0;
  uint64_t last_shown_ms = 0;
  uint64_t last_pump_ms = 0;   // HandlePendingMessage last looked at the descriptors
  uint64_t bytes_decoded = 0;  // taken from the ring by the decoder
  int exit_status = 0;
};

// The program the calls above work on (its entry sets it; tests and benchmarks
// may set their own). Inline: the receiving loop asks for it at every byte.
namespace detail {
extern Program* current_program;
}  // namespace detail
inline Program& P() { return *detail::current_program; }
void SetProgram(Program* program);

// The mode of the page (140-143).
int CurrentMode();
// String `id` of the library, Windows-1252.
std::string Text(int id);
// An error box with string `id`, the program's caption and the stop icon.
void ErrorBox(int id, platform::Hwnd owner = 0);

}  // namespace corvil::shell
