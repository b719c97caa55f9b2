// The Unix mode with the extended VT102 / ANSI emulation of the directory:
// a screen drawn with scroll regions, line drawing, positioning by HVP,
// insert mode and colours, as a host of today writes it.
#include <chrono>
#include <string>

#include "tools/demo-service/pages.h"

namespace corvil::demo {

using namespace std::chrono_literals;

namespace {

std::string At(int row, int col) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "f";
}

// A line of the DEC line-drawing set: `left`, `fill` repeated, `right`.
std::string Drawn(char left, char fill, char right, int inner) {
  return "\x1b(0" + std::string(1, left) + std::string(inner, fill) + std::string(1, right) +
         "\x1b(B";
}

}  // namespace

Vdt BuildUnixExtended(const PageContext&) {
  Vdt v;
  v.UnixMode();
  std::string s = "\x1b[0m\x1b[r\x1b[H\x1b[2J\x1b[?25l";
  s += At(1, 1) + Drawn('l', 'q', 'k', 78);
  s += At(2, 1) + Drawn('x', ' ', 'x', 78);
  s += At(2, 3) +
       "\x1b[1;33mCorvil\x1b[39;22m - Terminal Unix\xC2\xAE, \xC3\xA9mulation VT102 / ANSI "
       "\xC3\xA9tendue";
  s += At(3, 1) + Drawn('m', 'q', 'j', 78);
  s += At(5, 2) +
       "Une r\xC3\xA9gion de d\xC3\xA9"
       "filement (CSI 8;15 r) : seules ses lignes montent.";
  s += At(7, 1) + Drawn('t', 'q', 'u', 78);
  s += At(16, 1) + Drawn('t', 'q', 'u', 78);
  v.Raw(s);
  // The region scrolls one line at a time; each line is cleared in its
  // colour before it is written, then the region goes down once (RI).
  v.Raw("\x1b[8;15r");
  static constexpr const char* kLines[] = {
      "ls, top, vim, less, nano, htop, dialog et man s'affichent comme sur un VT102",
      "le retour \xC3\xA0 la ligne attend le caract\xC3\xA8re suivant (retour "
      "diff\xC3\xA9r\xC3\xA9)",
      "les modes priv\xC3\xA9s (CSI ? 25 l, CSI ? 1 h) ne passent plus en insertion",
      "G0 et G1 (ESC ( 0, ESC ) 0) avec SO et SI donnent les filets de cet \xC3\xA9"
      "cran",
      "les r\xC3\xA9ponses \xC3\xA0 CSI c, CSI 5 n, CSI 6 n et ESC Z partent vers l'h\xC3\xB4te",
      "UTF-8 : \xC3\xA9t\xC3\xA9, \xE2\x82\xAC, \xE2\x94\x80\xE2\x94\x80 et un caract\xC3\xA8re "
      "absent des polices : \xE2\x88\x9A",
      "\x1b[44m\x1b[Kl'effacement (CSI K) prend la couleur de fond courante\x1b[49m",
      "ESC 7 et ESC 8 gardent la position, les attributs et les jeux",
      "TERM=vt102 sur l'h\xC3\xB4te",
      "SGR 39 et 49 : couleurs par d\xC3\xA9"
      "faut",
  };
  int colour = 0;
  for (const char* line : kLines) {
    std::string l = At(15, 2) + "\n" + At(15, 3) + "\x1b[" + std::to_string(31 + colour++ % 6) +
                    "m" + line + "\x1b[39m";
    v.Pause(250ms).Raw(l);
  }
  v.Pause(400ms).Raw(At(8, 2) + "\x1bM" + At(8, 3) +
                     "\x1b[7m ESC M : la r\xC3\xA9gion descend d'une ligne \x1b[27m");
  std::string end = "\x1b[r";
  end += At(18, 2) + "Insertion (CSI 4 h) : ABCGHI" + At(18, 27) + "\x1b[4hDEF\x1b[4l";
  end += At(19, 2) + "Couleurs :";
  static constexpr const char* kNames[] = {"rouge", "vert", "jaune", "bleu", "magenta", "cyan"};
  for (int i = 0; i < 6; ++i) end += " \x1b[" + std::to_string(31 + i) + "m" + kNames[i];
  end += "\x1b[39m \x1b[44m fond bleu \x1b[49m \x1b[7m inverse \x1b[27m";
  end += At(20, 2) +
         "\x1b"
         "7" +
         At(20, 60) + "(HVP 20;60)" +
         "\x1b"
         "8" +
         "Positionnement par HVP, ESC 7 et ESC 8";
  end += At(22, 2) +
         "Sans la case \xC2\xAB \xC3\x89mulation VT102 / ANSI \xC3\xA9tendue \xC2\xBB de "
         "l'annuaire, ce mode suit";
  end += At(23, 2) +
         "l'ancien terminal et cet \xC3\xA9"
         "cran ne s'affiche pas ainsi.";
  end += At(24, 2) +
         "\x1b[1mEntr\xC3\xA9"
         "e\x1b[22m : retour au sommaire";
  v.Pause(300ms).Raw(end);
  return v;
}

}  // namespace corvil::demo

namespace corvil::demo {

namespace {

// CP437 box drawing, double lines.
constexpr char kTopLeft = '\xC9', kTopRight = '\xBB', kBottomLeft = '\xC8', kBottomRight = '\xBC';
constexpr char kAcross = '\xCD', kDown = '\xBA';

std::string Sgr(const std::string& codes) { return "\x1b[" + codes + "m"; }

}  // namespace

// A BBS screen, for a terminal that answered the cursor position request:
// the BBS mode with the extended emulation of the directory.
Vdt BuildBbsExtended(const PageContext&) {
  Vdt v;
  std::string s = Sgr("0") + "\x0c\x1b[?25h";  // FF clears and homes; the cursor shown
  s += Sgr("1;37;44") + At(1, 1) + kTopLeft + std::string(78, kAcross) + kTopRight;
  s += At(2, 1) + kDown + std::string(78, ' ') + kDown;
  s += At(2, 4) + Sgr("1;33") + "CORVIL BBS" + Sgr("0;37;44") +
       "  -  Terminal BBS, \x82mulation ANSI \x82tendue";
  s += Sgr("1;37;44") + At(3, 1) + kBottomLeft + std::string(78, kAcross) + kBottomRight + Sgr("0");
  s += At(5, 3) + "Les positions viennent de HVP (CSI l;c f), les couleurs de la palette du PC :";
  static constexpr const char* kNames[] = {"noir", "rouge",   "vert", "brun",
                                           "bleu", "magenta", "cyan", "gris"};
  s += At(7, 3);
  for (int i = 1; i < 8; ++i) s += Sgr(std::to_string(30 + i)) + kNames[i] + " ";
  s += At(8, 3);
  for (int i = 1; i < 8; ++i) s += Sgr("1;" + std::to_string(30 + i)) + kNames[i] + Sgr("22") + " ";
  s += Sgr("0") + At(9, 3) +
       "256 couleurs ramen\x82"
       "es aux 16 : ";
  for (int n : {196, 46, 21, 226, 208, 129, 51, 250})
    s += Sgr("38;5;" + std::to_string(n)) + "\xDB\xDB";
  s += Sgr("0") + At(10, 3) + Sgr("7") + " vid\x82o inverse " + Sgr("27") +
       " : un mode, pas un \x82"
       "change des couleurs";
  s += At(12, 1) + Sgr("1;34") + std::string(80, '\xC4') + At(19, 1) + std::string(80, '\xC4') +
       Sgr("0");
  v.Raw(s);
  // A scroll region between the two rules.
  v.Raw("\x1b[13;18r");
  static constexpr const char* kLines[] = {
      "ESC[13;18r : une r\x82gion de d\x82"
      "filement, comme les BBS l'utilisent",
      "FF efface l'\x82"
      "cran et ram\x8ane le curseur en haut \x85 gauche",
      "CSI 6n re\x87oit sa r\x82ponse : c'est ainsi que ce service vous a reconnu",
      "apr\x8as SUB, l'enregistrement SAUCE d'un fichier ANSI ne s'affiche pas",
      "la 25e rang\x82"
      "e sert d\x8as que le BBS y envoie le curseur",
      "ESC[0m, ESC[1m, ESC[5m... : les attributs de ANSI.SYS",
      "Entr\x82"
      "e redessine cet \x82"
      "cran",
  };
  int colour = 0;
  for (const char* line : kLines) {
    v.Pause(300ms).Raw(At(18, 1) + "\n" + At(18, 3) + Sgr(std::to_string(31 + colour++ % 7)) +
                       line + Sgr("0"));
  }
  std::string end = "\x1b[r";
  end += At(21, 3) +
         "Sans la case \xAE \x90mulation VT102 / ANSI \x82tendue \xAF de l'annuaire, le mode BBS";
  end += At(22, 3) +
         "suit l'ancien terminal et cet \x82"
         "cran ne s'affiche pas ainsi.";
  // The status bar on row 25, and a SAUCE record that must not show.
  end += At(25, 1) + Sgr("0;30;46") +
         "\x1b[K Entr\x82"
         "e : redessiner   d : un long texte" +
         At(25, 60) + "Corvil, d\x82mo BBS " + Sgr("0");
  std::string sauce = "SAUCE00Corvil BBS demo";
  sauce.resize(128, ' ');
  end += "\x1a" + sauce;
  v.Pause(300ms).Raw(end);
  return v;
}

}  // namespace corvil::demo
