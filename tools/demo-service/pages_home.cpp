// The welcome page, the sommaire, the help pages and the goodbye page.
#include <algorithm>
#include <string>

#include "tools/demo-service/page_style.h"
#include "tools/demo-service/pages.h"
#include "tools/demo-service/pictures.h"

namespace corvil::demo {
namespace {

// The service's name in mosaic letters, 8 x 12 pixels each.
constexpr std::string_view kLetterC[] = {"..######", ".#######", "###.....", "##......",
                                         "##......", "##......", "##......", "##......",
                                         "##......", "###.....", ".#######", "..######"};
constexpr std::string_view kLetterO[] = {"..####..", ".######.", "###..###", "##....##",
                                         "##....##", "##....##", "##....##", "##....##",
                                         "##....##", "###..###", ".######.", "..####.."};
constexpr std::string_view kLetterR[] = {"######..", "#######.", "##...###", "##....##",
                                         "##...###", "#######.", "######..", "##..##..",
                                         "##...##.", "##...###", "##....##", "##....##"};
constexpr std::string_view kLetterV[] = {"##....##", "##....##", "##....##", "##....##",
                                         "###..###", ".##..##.", ".##..##.", ".######.",
                                         "..####..", "..####..", "...##...", "...##..."};
constexpr std::string_view kLetterI[] = {"########", "########", "...##...", "...##...",
                                         "...##...", "...##...", "...##...", "...##...",
                                         "...##...", "...##...", "########", "########"};
constexpr std::string_view kLetterL[] = {"##......", "##......", "##......", "##......",
                                         "##......", "##......", "##......", "##......",
                                         "##......", "##......", "########", "########"};

// Rows 1 to 7: the name in yellow on a blue band, a cyan line under it.
void Logo(Vdt& v) {
  Canvas c(80, 19);
  c.Fill(0, 0, 80, 18, 'b');
  c.Fill(0, 18, 80, 1, 'c');
  int x = 12;
  for (std::span<const std::string_view> letter :
       {std::span(kLetterC), std::span(kLetterO), std::span(kLetterR), std::span(kLetterV),
        std::span(kLetterI), std::span(kLetterL)}) {
    c.Stamp(x, 3, letter, 'y');
    x += 10;
  }
  const auto rows = c.rows();
  DrawMosaic(v, 1, 1, rows, {.skip_black_ends = false});
}

std::string Printable(std::string_view bytes) {
  std::string out;
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 0x21 && b < 0x7F)
      out += ch;
    else
      out += '?';
  }
  return out;
}

}  // namespace

Vdt BuildWelcome(const PageContext& context) {
  Vdt v = StartPage();
  Logo(v);
  v.Pos(10, 9).DoubleHeight().Fg(Colour::White).Text("Service de démonstration");
  Paragraph(v, 12, 2, 38,
            "Bienvenue ! Ce service tourne sur votre machine et montre ce que Corvil sait "
            "afficher : mosaïques, couleurs, tailles doubles, accents, caractères "
            "téléchargés, ligne d'état, défilement et mode 80 colonnes.",
            Colour::White, 17);
  v.Pos(19, 2).Fg(Colour::Cyan).Text("Votre terminal : ");
  if (context.identification_answered)
    v.Fg(Colour::Green).Text(Printable(context.identification));
  else
    v.Fg(Colour::Magenta).Text("pas de réponse");
  v.Pos(20, 2).Fg(Colour::Cyan).Text("Macros : Alt+M, puis Maj+F1 à Maj+F10");
  v.Pos(21, 2).Fg(Colour::White).Text("Pour commencer, appuyez sur ");
  KeyCap(v, "ENVOI", Colour::Yellow);
  Footer(v, {{"Menu", "SOMMAIRE"}, {"Aide", "GUIDE"}, {"Fin", "CONNEXION/FIN"}});
  return v;
}

// One row a choice under the title, the prompt right after them: a long
// menu starts on the row just below the title's rule.
int MenuPromptRow() { return (MenuSize() > 16 ? 5 : 6) + MenuSize(); }

Vdt BuildMenu(const PageContext&) {
  Vdt v = StartPage();
  Header(v, "Sommaire");
  const int first = MenuPromptRow() - MenuSize();
  for (int n = 1; n <= MenuSize(); ++n) {
    const std::string number = (n < 10 ? " " : "") + std::to_string(n);
    v.Pos(first - 1 + n, 4).Fg(Colour::Yellow).Inverse(true).Text(number + " ").Inverse(false);
    v.Fg(Colour::White).Text("  ").Text(MenuChoice(n)->menu_title);
  }
  const int prompt = MenuPromptRow();
  v.Pos(prompt, 4).Fg(Colour::Cyan).Text("Votre choix :");
  v.Pos(prompt, 21).Fg(Colour::White).Text("puis ");
  KeyCap(v, "ENVOI", Colour::Yellow);
  Footer(v, {{"Aide", "GUIDE"}, {"Fin", "CONNEXION/FIN"}});
  v.InputField(prompt, 18, 2, Colour::Yellow);
  return v;
}

Vdt BuildGuide1(const PageContext&) {
  Vdt v = StartPage();
  Header(v, "Aide", "1/2");
  struct Line {
    std::string_view key, effect;
  };
  const Line lines[] = {
      {"ENVOI", "valide votre saisie"},      {"SUITE", "page suivante"},
      {"RETOUR", "page précédente"},         {"SOMMAIRE", "retour au menu"},
      {"REPETITION", "réaffiche la page"},   {"CORRECTION", "efface une lettre"},
      {"ANNULATION", "efface la saisie"},    {"GUIDE", "cette aide"},
      {"CONNEXION/FIN", "fin de la visite"},
  };
  int row = 6;
  for (const Line& l : lines) {
    v.Pos(row, 2);
    KeyCap(v, l.key);
    v.Pos(row, 19).Fg(Colour::White).Text(l.effect);
    row += 2;
  }
  Footer(v, {{"Suite", "SUITE"}, {"Retour", "RETOUR"}});
  return v;
}

Vdt BuildGuide2(const PageContext&) {
  Vdt v = StartPage();
  Header(v, "Aide : clavier du PC", "2/2");
  struct Line {
    std::string_view pc, key;
  };
  const Line lines[] = {
      {"Entrée ou →", "ENVOI"}, {"Tab ou ↓", "SUITE"},     {"Maj+Tab ou ↑", "RETOUR"},
      {"Origine", "SOMMAIRE"},  {"Pg suiv", "REPETITION"}, {"Retour arr. ou ←", "CORRECTION"},
      {"Suppr", "ANNULATION"},  {"Pg préc", "GUIDE"},      {"Ctrl+Fin", "CONNEXION/FIN"},
  };
  int row = 6;
  for (const Line& l : lines) {
    v.Pos(row, 2).Fg(Colour::White).Text(l.pc);
    const int dots = 22 - TextWidth(l.pc);
    v.Fg(Colour::Blue).Text(" ").Repeat('.', dots - 2).Text(" ");
    KeyCap(v, l.key);
    row += 2;
  }
  Footer(v, {{"Retour", "RETOUR"}, {"Menu", "SOMMAIRE"}});
  return v;
}

Vdt BuildGoodbye(const PageContext&) {
  Vdt v = StartPage();
  v.Pos(10, 12).DoubleSize().Fg(Colour::Yellow).Text("Au revoir");
  v.Pos(14, 10).Fg(Colour::White).Text("Merci de votre visite.");
  v.Pos(17, 5).Fg(Colour::Cyan).Text("Corvil, service de démonstration");
  return v;
}

}  // namespace corvil::demo
