// The BBS mode's long text: thousands of lines of coloured words, sent in
// one go, that the terminal scrolls through as fast as the line brings them,
// then a closing box that stays.
#include <cstdint>
#include <string>

#include "tools/demo-service/pages.h"

namespace corvil::demo {

namespace {

constexpr int kLines = 3000;

std::string Sgr(const std::string& codes) { return "\x1b[" + codes + "m"; }

std::string At(int row, int col) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "f";
}

}  // namespace

Vdt BuildBbsLongText(const PageContext&) {
  static constexpr const char* kWords[] = {
      "terminal", "ligne",   "page",    "couleur", "texte",   "serveur", "modem",
      "fichier",  "rouleau", "curseur", "BBS",     "message", "menu",    "ANSI",
  };
  constexpr int kWordCount = sizeof kWords / sizeof kWords[0];
  // The same lines at every visit: a small generator of its own.
  uint32_t seed = 1;
  auto next = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
  };
  // All 25 rows scroll, as they do once a BBS has put the cursor on the
  // last one (the BBS screen's status bar did).
  std::string s = Sgr("0") + "\x0c\x1b[r" + At(25, 1) + At(1, 1);
  for (int line = 1; line <= kLines; ++line) {
    std::string l = Sgr("1;33") + std::to_string(line) + Sgr("0") + " ";
    for (int used = static_cast<int>(l.size()) - 11; used < 70;) {
      switch (next(4)) {
        case 0:
          l += Sgr("0");
          break;
        case 1:
          l += Sgr("1;3" + std::to_string(next(8)) + ";4" + std::to_string(next(8)));
          break;
        case 2:
          l += Sgr("3" + std::to_string(1 + next(7)));
          break;
        default:
          break;
      }
      const std::string word = kWords[next(kWordCount)];
      l += word + " ";
      used += static_cast<int>(word.size()) + 1;
    }
    s += l + Sgr("0") + "\r\n";
  }
  const std::string across(78, '\xCD'), blank(78, ' ');
  s += Sgr("1;37;44") + At(10, 1) + "\xC9" + across + "\xBB";
  s += At(11, 1) + "\xBA" + blank + "\xBA";
  s += At(11, 5) + std::to_string(kLines) +
       " lignes en couleurs ont d\x82"
       "fil\x82, chacune dessin\x82"
       "e \x85 son arriv\x82"
       "e.";
  s += At(12, 1) + "\xBA" + blank + "\xBA";
  s += At(12, 5) + "Entr\x82" + "e : retour \x85 l'\x82" + "cran BBS";
  // No cursor under the box: the BBS screen shows it again.
  s += At(13, 1) + "\xC8" + across + "\xBC" + Sgr("0") + "\x1b[?25l";
  Vdt v;
  v.Raw(s);
  return v;
}

}  // namespace corvil::demo
