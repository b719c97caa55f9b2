#include "bench/terminal/streams.h"

#include <string>

namespace corvil::bench {

namespace {

constexpr char kEsc = 0x1B;

// Fixed words and a fixed generator: every run decodes the same bytes.
const char* const kWords[] = {
    "le",     "journal",   "du",        "jour",       "Minitel",  "service", "annuaire", "meteo",
    "bourse", "programme", "des",       "spectacles", "horaires", "trains",  "Paris",    "Lyon",
    "vous",   "pouvez",    "consulter", "SUITE",      "RETOUR",   "guide",   "cinq",     "sept"};
constexpr int kWordCount = sizeof kWords / sizeof kWords[0];

class Lcg {
 public:
  int Next(int n) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int>((state_ >> 33) % n);
  }

 private:
  uint64_t state_ = 20231222;
};

// Words up to `width` characters.
void Words(std::string& out, Lcg& rng, int width) {
  int used = 0;
  for (;;) {
    const std::string w = kWords[rng.Next(kWordCount)];
    if (used + static_cast<int>(w.size()) + 1 > width) break;
    out += w;
    out += ' ';
    used += static_cast<int>(w.size()) + 1;
  }
}

void At(std::string& out, int row, int col) {
  out += 0x1F;
  out += static_cast<char>(0x40 + row);
  out += static_cast<char>(0x41 + col);
}

void Colours(std::string& out, int fg, int bg) {
  out += kEsc;
  out += static_cast<char>(0x40 + fg);
  out += kEsc;
  out += static_cast<char>(0x50 + bg);
  out += ' ';  // the delimiter that gives the background
}

void VideotexPage(std::string& out, Lcg& rng) {
  out += 0x0C;
  // A double-size title on a coloured band.
  At(out, 2, 0);
  Colours(out, 7, 4);
  out += kEsc, out += 0x4F;
  out += "JOURNAL";
  out += kEsc, out += 0x4C;
  // A mosaic rule: one character repeated across the row.
  At(out, 3, 0);
  out += 0x0E;
  out += kEsc, out += 0x43;
  out += 0x5F;
  out += 0x12, out += static_cast<char>(0x40 + 39);
  out += 0x0F;
  for (int row = 4; row <= 22; ++row) {
    At(out, row, 0);
    switch (row % 4) {
      case 0:  // coloured text
        Colours(out, rng.Next(8), rng.Next(8));
        Words(out, rng, 36);
        break;
      case 1: {  // a mosaic drawing with repetitions, text after it
        out += 0x0E;
        out += kEsc, out += static_cast<char>(0x40 + rng.Next(8));
        for (int i = 0; i < 4; ++i) {
          out += static_cast<char>(0x21 + rng.Next(0x3F));
          out += 0x12, out += static_cast<char>(0x40 + 1 + rng.Next(4));
        }
        out += 0x0F;
        out += ' ';
        Words(out, rng, 20);
        break;
      }
      case 2:  // a double-width word, then normal text
        out += kEsc, out += 0x4E;
        out += kWords[rng.Next(kWordCount)];
        out += kEsc, out += 0x4C;
        out += ' ';
        Words(out, rng, 18);
        break;
      default:  // double height with an underlined part
        out += kEsc, out += 0x4D;
        Words(out, rng, 16);
        out += kEsc, out += 0x4C;
        out += kEsc, out += 0x5A, out += ' ';
        Words(out, rng, 12);
        out += kEsc, out += 0x59;
        break;
    }
  }
  At(out, 24, 20);
  out += kEsc, out += 0x5D;
  out += " SUITE ";
  out += kEsc, out += 0x5C;
  out += " ou ENVOI";
}

void AnsiLine(std::string& out, Lcg& rng) {
  int used = 0;
  const int width = 60 + rng.Next(19);
  while (used < width) {
    const int pick = rng.Next(6);
    if (pick == 0) {
      out += kEsc;
      out += "[0m";
    } else if (pick == 1) {
      out += kEsc;
      out += "[1;3" + std::to_string(rng.Next(8)) + ";4" + std::to_string(rng.Next(8)) + "m";
    } else if (pick == 2) {
      out += kEsc;
      out += "[3" + std::to_string(rng.Next(8)) + "m";
    }
    const std::string w = kWords[rng.Next(kWordCount)];
    if (used + static_cast<int>(w.size()) + 1 > width) break;
    out += w;
    out += ' ';
    used += static_cast<int>(w.size()) + 1;
  }
  out += "\r\n";
}

template <typename Piece>
std::vector<uint8_t> Build(size_t size, Piece piece) {
  std::string out;
  out.reserve(size + 4096);
  Lcg rng;
  while (out.size() < size) piece(out, rng);
  return std::vector<uint8_t>(out.begin(), out.end());
}

}  // namespace

std::vector<uint8_t> VideotexStream(size_t size) { return Build(size, VideotexPage); }
std::vector<uint8_t> AnsiStream(size_t size) { return Build(size, AnsiLine); }

}  // namespace corvil::bench
