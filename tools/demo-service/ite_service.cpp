#include "tools/demo-service/ite_service.h"

#include <cstdio>

namespace corvil::demo {
namespace {

// The user browses at a human pace; this long without a request ends it.
constexpr int kIdleMs = 600000;
constexpr std::uint32_t kDate = 1'400'000'000;  // seconds from 1980: May 2024

std::string Lines(const char* what, int count) {
  std::string text;
  for (int n = 1; n <= count; ++n) {
    char line[96];
    std::snprintf(line, sizeof line, "%s, ligne %03d du fichier de démonstration.\r\n", what, n);
    text += line;
  }
  return text;
}

}  // namespace

iteserver::Folder DemoFileTree() {
  using iteserver::File;
  using iteserver::Folder;
  Folder docs{"docs", {}, {}, kDate};
  docs.files.push_back(
      {"guide.txt", Lines("Guide", 120),
       "Le guide du serveur de fichiers :\r\ncomment choisir, lire et recevoir.\r\n", "",
       kDate + 3600});
  docs.files.push_back({"notes.zip", Lines("Notes", 300), "Des notes en archive.\r\n",
                        "Archive notes.zip\r\n  notes1.txt    4 096\r\n  notes2.txt    8 192\r\n",
                        kDate + 7200});
  Folder images{"images", {}, {}, kDate - 86400};
  images.files.push_back(
      {"mosaique.vdt", Lines("Mosaique", 40), "Une page Videotex.\r\n", "", kDate - 86400});
  Folder root;
  root.folders = {docs, images};
  root.files.push_back({"lisezmoi.txt", Lines("Lisez-moi", 20),
                        "A lire d'abord : ce que contient le serveur.\r\n", "", kDate + 60});
  root.files.push_back({"outils.arj", Lines("Outils", 500), "Des outils en archive.\r\n",
                        "Archive outils.arj\r\n  outil.exe    20 480\r\n  outil.doc     2 048\r\n",
                        kDate + 120});
  return root;
}

std::string RunIteSession(int fd) {
  iteserver::Server server(fd, DemoFileTree(), "DEMO");
  if (!server.Start()) {
    std::fprintf(stderr, "corvil-demo-service: file server: %s\n", server.Error().c_str());
    return "Le terminal n'a pas répondu";
  }
  const auto served = server.ServeUntilClosed(kIdleMs);
  std::fprintf(stderr, "corvil-demo-service: file server, %zu requests\n", served.size());
  return served.back() == iteserver::Request::Close ? "Serveur de fichiers fermé"
                                                    : "Serveur de fichiers interrompu";
}

}  // namespace corvil::demo
