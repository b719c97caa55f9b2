// What each command of the ITE browser sends to the server: what a Minitel
// user would type on the server's page, the item's number or a short
// command, then a function key.
#pragma once

#include <optional>
#include <string>

#include "transfer/ite/listing.h"

namespace corvil::ite {

struct Action {
  std::string bytes;  // typed first; may be empty
  int key = 0;        // the function-key command that follows (701 ENVOI...)
};

// The default button (and a double click): SOMMAIRE at position 0, the
// number and ENVOI for a directory, the number and GUIDE (its description)
// for a file.
std::optional<Action> OpenAction(const Listing& listing, int position);
// "Transférer": the number and ENVOI; a file only.
std::optional<Action> TransferAction(const Listing& listing, int position);
// "Contenu" of an archive: the number and RETOUR; a file only.
std::optional<Action> ContentsAction(const Listing& listing, int position);
// "Commentaires": "CMT" and ENVOI.
Action CommentsAction();
// Closing the browser: '*' and SOMMAIRE (after the screen is cleared).
Action CloseAction();

}  // namespace corvil::ite
