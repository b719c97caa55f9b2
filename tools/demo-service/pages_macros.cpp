// The page that macros are tried on: it asks for a name, as a service's
// log-in would, and greets whoever answers.
#include <string>

#include "tools/demo-service/page_style.h"
#include "tools/demo-service/pages.h"

namespace corvil::demo {

// The second paragraph starts from the row that the first one returns, so a longer first text
// pushes it down towards the prompt on row 19.
Vdt BuildMacros(const PageContext&) {
  Vdt v = StartPage();
  Header(v, "Les macros");
  const int row = Paragraph(v, 6, 2, 38,
                            "Une macro tape pour vous du texte et des touches, attend les "
                            "invites du service et vous demande ce qu'elle ne sait pas. "
                            "Alt+M les définit ; Maj+F1 à Maj+F10 et la barre des macros "
                            "les lancent.",
                            Colour::White, 12);
  Paragraph(v, row + 1, 2, 38,
            "Essayez la macro Essai du niveau 1 : elle revient ici, attend l'invite "
            "ci-dessous, vous demande votre nom et l'envoie.",
            Colour::Cyan, 17);
  // The text above says that the Essai macro waits for this prompt, so its wording matters to more
  // than the reader. It ends at column 15, just before the field.
  v.Pos(19, 2).Fg(Colour::White).Text("Identifiant : ");
  Footer(v, {{"Valider", "ENVOI"}, {"Menu", "SOMMAIRE"}});
  v.InputField(19, 16, 16, Colour::Yellow);
  return v;
}

// Only trailing spaces are cut, on the local view: "Ana  " is greeted as "Ana", leading spaces
// stay, and a field of spaces alone counts as empty.
EnvoiReply MacrosEnvoi(std::string_view input, PageContext&) {
  while (!input.empty() && input.back() == ' ') input.remove_suffix(1);
  if (input.empty()) return {.status = "Tapez un nom puis ENVOI"};
  return {.status = "Bonjour " + std::string(input) + " !"};
}

}  // namespace corvil::demo
