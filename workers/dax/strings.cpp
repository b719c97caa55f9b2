/*
 * Turns message ids, printf-style arguments and dates into the strings that the transfers log or
 * show to the user.
 */
#include "workers/dax/strings.h"

namespace corvil::dax {

std::string Text(StringId id) {
  switch (id) {
    case kCannotCreate:
      return "Création du fichier impossible";
    case kCannotUpdate:
      return "Mise à jour du fichier impossible";
    case kWrongSize:
      return "Taille du fichier incorrecte à la fin du transfert";
    case kBadSync:
      return "Synchronisation incorrecte";
    case kNoAnswer:
      return "Pas de réponse du serveur";
    case kCannotRead:
      return "Impossible d'ouvrir le fichier";
    case kVersionMismatch:
      return "Version de DAX non conforme, risques de transfert erroné.\nContinuer ?";
    case kTooManyErrors:
      return "Trop d'erreurs de CRC";
    case kOverflow:
      return "Erreur de protocole : débordement du tampon de réception";
  }
  // Every enumerator has a case above, so only a value cast from outside the enum ends here.
  return "";
}

}  // namespace corvil::dax

#include <cstdarg>
#include <cstdio>
#include <ctime>

namespace corvil::dax {

std::string Format(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  // Text beyond 1023 characters is cut, the closing CR LF included, so strings of unbounded length
  // are better joined on outside the call.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

std::string DateText(long date) {
  const std::time_t t = static_cast<std::time_t>(date);
  std::tm tm{};
  // localtime gives null for a date it cannot convert; the zeroed tm then stands in.
  if (const std::tm* local = std::localtime(&t)) tm = *local;
  char text[32];
  // %e pads a one-digit day with a blank, which keeps the width constant.
  std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &tm);
  return text;
}

long Now() { return static_cast<long>(std::time(nullptr)); }
std::string NowText() { return DateText(Now()); }

}  // namespace corvil::dax
