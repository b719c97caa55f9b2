// corvil-render: decodes a recorded stream and prints the resulting page.
#include <QCoreApplication>
#include <QGuiApplication>

#include <iostream>
#include <memory>

#include "display/glyph_font.h"
#include "display/videotex_faces.h"
#include "shell/platform/qt_messages.h"
#include "terminal/page_dump.h"
#include "tools/corvil-render/page_drawing.h"
#include "tools/corvil-render/render_options.h"
#include "tools/corvil-render/stream_host.h"

int main(int argc, char** argv) {
  using namespace corvil;
  render::RenderOptions options;
  if (const std::string error = render::ParseRenderOptions(argc, argv, options); !error.empty()) {
    std::cerr << "corvil-render: " << error << "\n"
              << "Try 'corvil-render --help' for more information.\n";
    return 2;
  }
  if (options.help) {
    std::cout << render::kRenderUsage;
    return 0;
  }
  if (options.version) {
    std::cout << "corvil-render (Corvil) " CORVIL_VERSION "\n";
    return 0;
  }
  std::vector<uint8_t> stream;
  if (const std::string error = render::ReadStream(options.input, stream); !error.empty()) {
    std::cerr << "corvil-render: " << error << "\n";
    return 1;
  }
  render::DrawingHost host(std::move(stream), options.line);
  terminal::Terminal terminal(host, options.mode);
  terminal.page.SetExtended(options.extended);

  // Drawing needs a GUI application for the fonts; it runs headless.
  std::unique_ptr<QGuiApplication> app;
  glyphs::GlyphFont glyphs;
  std::unique_ptr<render::PageDrawing> drawing;
  if (!options.png.empty()) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::QuietQtMessages();
    app = std::make_unique<QGuiApplication>(argc, argv);
    const std::string font_path = QCoreApplication::applicationDirPath().toStdString() + "/" +
                                  std::string(glyphs::kGlyphFontFile);
    if (const glyphs::FontStatus s = glyphs.Load(font_path); !s.ok())
      std::cerr << "corvil-render: the Videotex glyphs are missing: " << s.detail << "\n";
    drawing = std::make_unique<render::PageDrawing>(terminal.page, glyphs, host, options.font_size,
                                                    options.grey);
  }
  host.FeedAll(terminal);
  if (drawing) {
    if (const std::string error = drawing->WritePng(options.png, options.repaint); !error.empty()) {
      std::cerr << "corvil-render: " << error << "\n";
      return 1;
    }
  }

  if (options.text) std::cout << terminal::DumpText(terminal.page);
  if (options.cells) std::cout << terminal::DumpCells(terminal.page);
  if (options.state) std::cout << terminal::DumpState(terminal.page);
  if (options.answers) std::cout << terminal::DumpBytes(host.answers());
  std::cout.flush();
  return std::cout ? 0 : 1;
}
