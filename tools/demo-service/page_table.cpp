#include <array>
#include <charconv>

#include "tools/demo-service/pages.h"

namespace corvil::demo {
namespace {

constexpr std::array kPages = {
    Page{.name = page::kWelcome,
         .build = BuildWelcome,
         .next = page::kMenu,
         .asks_identification = true},
    Page{.name = page::kMenu, .build = BuildMenu, .prev = page::kWelcome, .envoi = MenuEnvoi},
    Page{.name = "article-1",
         .menu_title = "Guide de Corvil",
         .build = BuildArticle1,
         .next = "article-2"},
    Page{.name = "article-2", .build = BuildArticle2, .next = "article-3", .prev = "article-1"},
    Page{.name = "article-3", .build = BuildArticle3, .prev = "article-2"},
    Page{.name = "mosaiques", .menu_title = "Mosaïques", .build = BuildMosaics, .next = "couleurs"},
    Page{.name = "couleurs", .menu_title = "Couleurs", .build = BuildColours, .next = "tailles"},
    Page{.name = "tailles",
         .menu_title = "Tailles et attributs",
         .build = BuildSizes,
         .next = "accents"},
    Page{.name = "accents",
         .menu_title = "Accents et symboles",
         .build = BuildAccents,
         .next = "drcs",
         .envoi = AccentsEnvoi,
         .update = UpdateAccents},
    Page{.name = "drcs",
         .menu_title = "Caractères téléchargés",
         .build = BuildDownloaded,
         .next = "ligne-etat"},
    Page{.name = "ligne-etat",
         .menu_title = "La ligne d'état",
         .build = BuildStatusRow,
         .next = "rouleau"},
    Page{.name = "rouleau", .menu_title = "Le mode rouleau", .build = BuildRoll, .next = "mode-80"},
    Page{.name = "mode-80",
         .menu_title = "Le mode 80 colonnes",
         .build = BuildColumns80,
         .next = "identification"},
    Page{.name = "identification",
         .menu_title = "Votre terminal",
         .build = BuildIdentification,
         .asks_identification = true},
    Page{.name = "envoi-texte",
         .menu_title = "Envoi de texte",
         .build = BuildTextSending,
         .envoi = TextSendingSuite,
         .suite = TextSendingSuite,
         .update = UpdateTextSending},
    Page{.name = "macros", .menu_title = "Les macros", .build = BuildMacros, .envoi = MacrosEnvoi},
    // Drawn as the extended emulation of the directory shows it.
    Page{.name = "unix-etendu",
         .menu_title = "Unix : VT102 étendu",
         .build = BuildUnixExtended,
         .next = page::kMenu},
    Page{.name = "photographie", .menu_title = "Photographie", .build = BuildPhoto},
    Page{.name = "dax", .menu_title = "Transferts DAX", .build = BuildDax, .envoi = DaxEnvoi},
    Page{.name = "kermit", .menu_title = "Transfert Kermit", .build = BuildKermit},
    Page{.name = "fichiers",
         .menu_title = "Serveur de fichiers",
         .build = BuildFiles,
         .envoi = FilesEnvoi},
    Page{.name = page::kGuide, .build = BuildGuide1, .next = "guide-2", .help = true},
    Page{.name = "guide-2", .build = BuildGuide2, .prev = page::kGuide, .help = true},
    Page{.name = page::kGoodbye, .build = BuildGoodbye},
    Page{.name = page::kBbs, .build = BuildBbsExtended, .next = page::kBbs},
    Page{.name = page::kBbsLongText, .build = BuildBbsLongText, .next = page::kBbs},
};

}  // namespace

std::span<const Page> PageTable() { return kPages; }

const Page* FindPage(std::string_view name) {
  for (const Page& p : kPages)
    if (p.name == name) return &p;
  return nullptr;
}

const Page* MenuChoice(int n) {
  for (const Page& p : kPages)
    if (!p.menu_title.empty() && --n == 0) return &p;
  return nullptr;
}

int MenuSize() {
  int n = 0;
  for (const Page& p : kPages) n += !p.menu_title.empty();
  return n;
}

EnvoiReply MenuEnvoi(std::string_view input, PageContext&) {
  while (!input.empty() && input.front() == ' ') input.remove_prefix(1);
  while (!input.empty() && input.back() == ' ') input.remove_suffix(1);
  if (input.empty()) return {.status = "Tapez un numéro puis ENVOI"};
  int n = 0;
  const auto [end, ec] = std::from_chars(input.data(), input.data() + input.size(), n);
  const Page* p = ec == std::errc() && end == input.data() + input.size() ? MenuChoice(n) : nullptr;
  if (!p)
    return {.status = "Choix inconnu : tapez 1 à " + std::to_string(MenuSize()) + " puis ENVOI"};
  return {.go_to = std::string(p->name)};
}

EnvoiReply AccentsEnvoi(std::string_view input, PageContext& context) {
  context.received = std::string(input);
  return {.update = true};
}

}  // namespace corvil::demo
