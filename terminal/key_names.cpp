#include "terminal/key_names.h"

#include "common/ids.h"

namespace corvil::terminal {
namespace {

struct KeyName {
  std::string_view name;
  int command;
};

constexpr KeyName kKeyNames[] = {
    {"ENVOI", cmd::Envoi},           {"GUIDE", cmd::Guide},
    {"SOMMAIRE", cmd::Sommaire},     {"SOMMAI", cmd::Sommaire},
    {"SOMM.", cmd::Sommaire},        {"RETOUR", cmd::Retour},
    {"RTOUR", cmd::Retour},          {"SUITE", cmd::Suite},
    {"ANNULATION", cmd::Annulation}, {"ANNUL", cmd::Annulation},
    {"REPETITION", cmd::Repetition}, {"CONNEXION", cmd::ConnexionFin},
    {"CORRECTION", cmd::Correction}, {"CORRECT", cmd::Correction},
    {"CORRECT.", cmd::Correction},   {"CX/FIN", cmd::ConnexionFin},
};

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

}  // namespace

int KeyNameCommand(std::string_view word) {
  for (const KeyName& k : kKeyNames)
    if (SameIgnoringCase(word, k.name)) return k.command;
  return 0;
}

}  // namespace corvil::terminal
