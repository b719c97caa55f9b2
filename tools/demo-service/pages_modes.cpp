// The terminal's modes: the status row, the roll mode, the 80-column mode,
// and what the terminal answers when asked who it is.
#include <chrono>
#include <cstdio>

#include "tools/demo-service/page_style.h"
#include "tools/demo-service/pages.h"
#include "tools/demo-service/pictures.h"

namespace corvil::demo {

using namespace std::chrono_literals;

Vdt BuildStatusRow(const PageContext&) {
  Vdt v = StartPage();
  Header(v, "La ligne d'état");
  Paragraph(v, 6, 2, 38,
            "La rangée 0, au-dessus de la page, porte les messages du service : le sommaire "
            "y signale un choix inconnu. Regardez en haut de l'écran.",
            Colour::White, 9);
  // The status text is written in the middle of this sentence: the line
  // feed sent on row 0 brings the cursor back where it was.
  v.Pos(11, 2).Fg(Colour::Cyan).Text("Le curseur monte en rangée 0, ");
  v.Status("Ceci est la ligne d'état de Corvil");
  v.Text("puis").Pos(12, 2).Fg(Colour::Cyan).Text("revient ici avec ses attributs.");
  Paragraph(v, 14, 2, 38,
            "Un service y écrit par un positionnement en rangée 0 ; un saut de ligne "
            "ramène ensuite le curseur là où il était. La rangée 0 ne défile jamais, et "
            "l'effacement de la page ne la touche pas.",
            Colour::White, 21);
  Footer(v, {{"Suite", "SUITE"}, {"Menu", "SOMMAIRE"}});
  return v;
}

Vdt BuildRoll(const PageContext&) {
  Vdt v = StartPage();
  Header(v, "Le mode rouleau");
  Paragraph(v, 6, 2, 38,
            "En mode rouleau, une ligne qui arrive en bas de l'écran fait monter toute la "
            "page, au lieu de revenir en haut. Regardez :",
            Colour::White, 9);
  v.RollOn();
  // A wave of mosaic bars, one line at a time from the bottom row.
  constexpr int kLines = 24;
  constexpr int kWave[] = {2, 5, 9, 13, 16, 18, 19, 18, 16, 13, 9, 5};
  for (int i = 0; i < kLines; ++i) {
    if (i == 0)
      v.Pos(24, 1);
    else
      v.Pause(150ms).CrLf();
    char label[16];
    std::snprintf(label, sizeof label, "ligne %02d ", i + 1);
    v.Fg(Colour::White).Text(label);
    v.Fg(static_cast<Colour>(1 + i % 7)).Mosaic(0x3F, kWave[i % 12]);
  }
  v.Pause(300ms).CrLf().CrLf();
  v.Fg(Colour::Yellow).Text("Le défilement est fini.");
  v.CrLf().CrLf().CrLf();  // room for the key bar
  v.RollOff();
  Footer(v, {{"Suite", "SUITE"}, {"Encore", "REPETITION"}, {"Menu", "SOMMAIRE"}});
  return v;
}

Vdt BuildColumns80(const PageContext&) {
  Vdt v;
  v.Columns80().ClearPage().CursorOff();
  const std::string_view lines[] = {
      " CORVIL - LE MODE 80 COLONNES",
      " =============================================================================",
      "",
      " Ce mode ecrit 80 caracteres par ligne, sans mosaiques ni couleurs : il sert",
      " aux textes larges, aux tableaux et aux listes de fichiers.",
      "",
      " Touche du terminal   Touche du PC            Effet dans ce service",
      " ------------------   ---------------------   ---------------------------------",
      " ENVOI                Entree                  valide la saisie",
      " SUITE                Tab                     page suivante",
      " RETOUR               Maj+Tab                 page precedente",
      " SOMMAIRE             Origine                 retour au menu",
      " REPETITION           Pg suiv                 reaffiche la page",
      " GUIDE                Pg prec                 aide",
      " CORRECTION           Retour arriere          efface une lettre",
      " ANNULATION           Suppr                   efface la saisie",
      " CONNEXION/FIN        Ctrl+Fin                fin de la visite",
      "",
      "         1         2         3         4         5         6         7",
      "1234567890123456789012345678901234567890123456789012345678901234567890123456789",
      "",
      " SUITE ou SOMMAIRE : retour au mode 40 colonnes.",
  };
  bool first = true;
  for (std::string_view line : lines) {
    if (!first) v.CrLf();
    first = false;
    v.Text(line);
  }
  return v;
}

Vdt BuildIdentification(const PageContext& context) {
  Vdt v = StartPage();
  Header(v, "Votre terminal");
  Paragraph(v, 6, 2, 38,
            "En arrivant sur une page, un service peut demander au terminal qui il est "
            "(ESC 3/9 7/11). Le terminal répond SOH, trois caractères, EOT.",
            Colour::White, 9);
  if (!context.identification_answered) {
    v.Pos(11, 2).Fg(Colour::Magenta).Text("Pas de réponse du terminal.");
    Paragraph(v, 13, 2, 38,
              "Un terminal branché sur un Minitel qui sert de modem ne répond pas : le "
              "Minitel répond lui-même au service.",
              Colour::White, 21);
  } else {
    const std::string& id = context.identification;
    std::string shown, hex;
    for (size_t i = 0; i < id.size(); ++i) {
      const auto b = static_cast<unsigned char>(id[i]);
      shown += b >= 0x21 && b < 0x7F ? id[i] : '?';
      char h[4];
      std::snprintf(h, sizeof h, " %02X", b);
      if (i < 6)
        hex += h;
      else if (i == 6)
        hex += " ...";
    }
    if (shown.size() > 16) shown.resize(16);
    v.Pos(10, 2).Fg(Colour::White).Text("Réponse reçue :");
    v.Pos(13, 4).DoubleSize().Fg(Colour::Green).Text(shown);
    v.Pos(15, 2).Fg(Colour::Cyan).Text("Octets :").Fg(Colour::White).Text(" 01" + hex);
    if (id.size() <= 6) v.Text(" 04");
    if (id.size() == 3) {
      v.Pos(17, 2)
          .Fg(Colour::Cyan)
          .Text("Constructeur :")
          .Fg(Colour::White)
          .Text(shown.substr(0, 1));
      v.Pos(18, 2)
          .Fg(Colour::Cyan)
          .Text("Modèle       :")
          .Fg(Colour::White)
          .Text(shown.substr(1, 1));
      v.Pos(19, 2)
          .Fg(Colour::Cyan)
          .Text("Version      :")
          .Fg(Colour::White)
          .Text(shown.substr(2, 1));
    }
  }
  Footer(v, {{"Demander encore", "REPETITION"}, {"Menu", "SOMMAIRE"}});
  return v;
}

}  // namespace corvil::demo
