// corvil: program entry, initialisation, the main loop and shutdown.
#include <QApplication>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

#include "comm/port_table.h"
#include "resources/ids.h"
#include "shell/automate/runner.h"
#include "shell/main/automation_target.h"
#include "shell/main/directory_wiring.h"
#include "shell/main/display_settings.h"
#include "shell/main/macro_wiring.h"
#include "shell/main/main_display.h"
#include "shell/main/main_loop.h"
#include "shell/main/page_wiring.h"
#include "shell/main/photo_wiring.h"
#include "shell/main/port_primitives.h"
#include "shell/main/program.h"
#include "shell/main/shell_port_host.h"
#include "shell/main/terminal_host.h"
#include "shell/main/text_send_wiring.h"
#include "shell/main/transfer_wiring.h"
#include "shell/main/window_proc.h"
#include "shell/platform/caret.h"
#include "shell/platform/main_window.h"
#include "shell/platform/menu.h"
#include "shell/platform/qt_messages.h"
#include "shell/platform/registered_messages.h"
#include "shell/platform/resource_images.h"
#include "shell/platform/serial_websocket.h"
#include "shell/platform/window.h"
#include "shell/settings/directories.h"
#include "transfer/workerlink/messages.h"

namespace corvil::shell {

namespace {

class LibraryPictures : public display::PictureSource {
 public:
  explicit LibraryPictures(const platform::ResourceLibrary& library) : library_(library) {}
  QImage Bitmap(std::string_view name) const override {
    const res::Bitmap* b = library_.LoadBitmap(name);
    return b ? platform::BitmapImage(*b) : QImage();
  }
  QImage Icon(int id) const override {
    const res::Icon* i = library_.LoadIcon(id);
    return i ? platform::IconImage(*i) : QImage();
  }

 private:
  const platform::ResourceLibrary& library_;
};

std::string Caption() {
  const int mode = CurrentMode();
  const int kind = (mode == mode::Unix || mode == mode::Bbs) ? mode : str::TerminalVideotex;
  return P().current_section + " - " + Text(kind);
}

// The automation script named by CORVIL_AUTOMATE, started before anything
// can show a message box. False when the script cannot be read.
bool StartAutomation() {
  const char* path = std::getenv("CORVIL_AUTOMATE");
  if (!path || !*path) return true;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "corvil: cannot read the automation script %s\n", path);
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  std::optional<automate::Script> script = automate::ParseScript(text.str(), &error);
  if (!script) {
    std::fprintf(stderr, "corvil: %s: %s\n", path, error.c_str());
    return false;
  }
  Program& p = P();
  p.automation = std::make_unique<Automation>(std::move(*script));
  // The first step runs from the loop, once the port is open.
  p.automation->runner.Start();
  return true;
}

bool CreateMainWindow() {
  Program& p = P();
  p.startup = settings::ReadStartupSettings(p.current_section);
  p.accel_videotex = platform::LoadAccelerators(*p.library, accel::Videotex);
  p.accel_teleinfo = platform::LoadAccelerators(*p.library, accel::Teleinfo);

  p.host = std::make_unique<TerminalHost>();
  p.terminal = std::make_unique<terminal::Terminal>(*p.host, mode::Videotex40);
  p.keyboard = std::make_unique<terminal::Keyboard>(p.terminal->page, *p.host);
  p.words = std::make_unique<terminal::ClickableWords>(p.terminal->page, *p.keyboard, *p.host);
  p.view = std::make_unique<display::PageView>(p.terminal->page);
  p.renderer = std::make_unique<display::Renderer>(*p.view, p.glyphs, p.surface);
  p.display = std::make_unique<MainDisplay>();
  p.modes = std::make_unique<display::ModeControl>(*p.renderer, *p.display, ReadDisplaySettings());
  p.pictures = std::make_unique<LibraryPictures>(*p.library);

  p.window = platform::CreateMainWindow(Caption(), MainWindowProc);
  if (p.window == 0) return false;
  // The window shows the renderer's pixels as they are drawn.
  platform::SetClientPainter(
      p.window, [](QPainter& painter, const QRect& r) { P().surface.Paint(painter, r); });
  platform::Hmenu menu = platform::LoadMenu(*p.library, menu::Main);
  if (menu != 0) {
    platform::SetMenu(p.window, menu);
    p.key_reminder.Attach(menu);
  }

  p.renderer->SettleGrey(display::DisplayDepth::TrueColour);
  p.renderer->SetColourMode(false);
  p.host->UseRenderer(p.renderer.get());
  p.modes->Start(mode::Videotex40);
  p.terminal->page.SetExtended(p.startup.server.extended_terminal);
  p.terminal->page.ResetPage();
  if (p.startup.server.mode != mode::Videotex40) p.terminal->page.SwitchMode(p.startup.server.mode);
  p.modes->ModeChanged(p.terminal->page.mode());
  // The start-up picture covers the page until the first byte or a clear.
  p.renderer->SetPictures(p.pictures.get());
  p.renderer->Repaint(p.surface.rect());
  platform::ShowWindow(p.window, platform::ShowCommand::Normal);
  ShowDrawn();
  platform::UpdateWindow(p.window);
  // From now on a resized 40-column window changes the font.
  p.modes->FinishStartup();
  return true;
}

bool Initialise() {
  Program& p = P();
  p.messages = transfer::RegisterAllMessages();
  comm::InstallPortTableReader();
  p.current_section = settings::DefaultSection();
  const std::string font =
      (settings::ProgramDirectory() / std::string(glyphs::kGlyphFontFile)).string();
  if (const glyphs::FontStatus s = p.glyphs.Load(font); !s.ok())
    std::fprintf(stderr, "corvil: the Videotex glyphs are missing: %s\n", s.detail.c_str());
  p.jpeg_send = settings::ReadJpegSend();
  if (!CreateMainWindow()) return false;
  p.commands = std::make_unique<commands::Commands>(p.command_host);
  StartPages();
  StartTextSending();
  StartMacros();
  if (!StartAutomation()) {
    p.exit_status = automate::kTimeoutStatus;  // the script's failure, as a step's
    return false;
  }
  p.queue->SetTimer(p.window, kTimerId, kTickMs);

  StartLiveEntry();
  p.port_host = std::make_unique<ShellPortHost>();
  p.port = std::make_unique<comm::CommPort>(*p.port_host);
  CreateTransferHost();
  CreatePhotoReception();
  if (!p.port->OpenPort(false)) {
    platform::PostMessage(p.window, platform::wm::Close, 0, 0);
    return true;
  }
  ArmPortNotify();
  const settings::StartupCommands c = settings::ReadStartupCommands(p.current_section);
  if (c.sound_effects) platform::PostMessage(p.window, platform::wm::Command, cmd::SoundEffects, 0);
  if (c.gray_screen) platform::PostMessage(p.window, platform::wm::Command, cmd::Colours, 0);
  platform::PostMessage(p.window, platform::wm::Command, cmd::MacroBarRefresh, 0);
  if (c.function_key) platform::PostMessage(p.window, platform::wm::Command, cmd::FunctionKeys, 0);
  StartupServerCall();
  return true;
}

constexpr char kUsage[] =
    "Usage: corvil [OPTION]\n"
    "Videotex and text-terminal emulator: shows what Videotex services and text\n"
    "hosts send on a serial line, a modem or a network connection.\n"
    "\n"
    "  --help     display this help and exit\n"
    "  --version  output version information and exit\n"
    "\n"
    "Settings live in $CORVIL_HOME, else $XDG_CONFIG_HOME/corvil, else\n"
    "~/.config/corvil. CORVIL_AUTOMATE=FILE runs the steps of an automation\n"
    "script; CORVIL_DEBUG=1 lets Qt's own messages through.\n";

// The program takes no command line of its own; these two answer and end.
std::optional<int> AnswerInformationOptions(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::puts("corvil (Corvil) " CORVIL_VERSION);
      return 0;
    }
  }
  return std::nullopt;
}

// Start-up, the loop and its exit status; the program's members go when
// its caller lets it go.
int RunProgram(Program& program, int argc, char** argv) {
  // Without its library the program can show nothing, not even a message.
  program.library = platform::ResourceLibrary::Load(settings::ProgramDirectory().string());
  if (!program.library) return 0;
  program.strings = std::make_unique<LibraryStrings>(*program.library);
  program.program_name = std::string(program.library->String(str::Program)).substr(0, 10);

  platform::QuietQtMessages();
  // Whole device pixels per page pixel, so that glyphs stay sharp.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  program.argc = argc;
  program.app = std::make_unique<QApplication>(program.argc, argv);
  platform::OfferWebSocketLines();
  program.queue = std::make_unique<platform::MessageQueue>();
  program.saved_blink_ms = platform::GetCaretBlinkTime();

  program.transfer_memory = platform::SharedBlock::Allocate(transfer::kBlockSize);
  if (!program.transfer_memory) {
    ErrorBox(str::OutOfMemory);
    return 0;
  }
  program.block = std::make_unique<transfer::TransferBlock>(program.transfer_memory->data());
  program.block->ResetRing();
  program.commdlg_help = platform::RegisterWindowMessage("commdlg_help");

  if (Initialise()) MainLoop();
  return program.exit_status;
}

}  // namespace

int Run(int argc, char** argv) {
  if (const std::optional<int> status = AnswerInformationOptions(argc, argv)) return *status;
  int status = 0;
  {
    Program program;
    SetProgram(&program);
    status = RunProgram(program, argc, argv);
  }
  SetProgram(nullptr);
  return status;
}

}  // namespace corvil::shell

int main(int argc, char** argv) { return corvil::shell::Run(argc, argv); }
