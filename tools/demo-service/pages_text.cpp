// The text-sending page: a file sent with "Envoi de texte" arrives here
// line by line, each line typed in the field and taken with SUITE (the
// line reply of the Videotex modes). Every few lines the service shows a
// new page, as a long form would, and the sending waits for it.
#include <string>

#include "tools/demo-service/page_style.h"
#include "tools/demo-service/pages.h"

namespace corvil::demo {
namespace {

constexpr int kLinesPerPage = 6;
constexpr int kFirstLineRow = 10;
constexpr int kFieldRow = 18;
constexpr int kFieldWidth = 39;

}  // namespace

Vdt BuildTextSending(const PageContext& context) {
  Vdt v = StartPage();
  Header(v, "Envoi de texte", std::to_string(context.text_page + 1));
  Paragraph(v, 6, 2, 38,
            "Envoi de texte (Alt+T) : chaque ligne du fichier arrive ici avec SUITE. "
            "Nouvelle page toutes les 6 lignes.",
            Colour::White, 9);
  v.Raw(UpdateTextSending(context).Bytes());
  v.Pos(20, 2).Fg(Colour::Cyan).Text("Alt+P imprime la page, Ctrl+Ins la");
  v.Pos(21, 2).Fg(Colour::Cyan).Text("copie, Maj+Ins colle le presse-papiers.");
  Footer(v, {{"Ligne", "SUITE"}, {"Menu", "SOMMAIRE"}});
  v.InputField(kFieldRow, 1, kFieldWidth, Colour::Green);
  return v;
}

Vdt UpdateTextSending(const PageContext& context) {
  Vdt v;
  int row = kFirstLineRow;
  for (const std::string& line : context.text_lines) {
    v.Pos(row++, 1).Fg(Colour::Yellow).Text(line);
    v.EraseToEndOfRow();
  }
  return v;
}

EnvoiReply TextSendingSuite(std::string_view input, PageContext& context) {
  context.text_lines.emplace_back(input);
  if (static_cast<int>(context.text_lines.size()) < kLinesPerPage) return {.update = true};
  context.text_lines.clear();
  ++context.text_page;
  return {.go_to = "envoi-texte"};
}

}  // namespace corvil::demo
