// The texts of the DAX worker's string table, as the user reads them.
#pragma once

#include <string>

namespace corvil::dax {

enum StringId {
  kCannotCreate = 110,  // "Création du fichier impossible"
  kCannotUpdate = 111,  // "Mise à jour du fichier impossible"
  kWrongSize = 112,     // "Taille du fichier incorrecte à la fin du transfert"
  kBadSync = 113,       // "Synchronisation incorrecte"
  kNoAnswer = 114,      // "Pas de réponse du serveur"
  kCannotRead = 128,    // "Impossible d'ouvrir le fichier"
  kVersionMismatch = 126,
  kTooManyErrors = 131,  // "Trop d'erreurs de CRC"
  kOverflow = 150,       // "Erreur de protocole : débordement du tampon de réception"
};

std::string Text(StringId id);

}  // namespace corvil::dax

namespace corvil::dax {

// printf into a string: the log lines are given in that form.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The 24-character ctime text of a date ("Wed Jun 30 21:49:08 1993").
std::string DateText(long date);
std::string NowText();
long Now();

}  // namespace corvil::dax
