#include "transfer/ite/actions.h"

#include "resources/ids.h"

namespace corvil::ite {

namespace {

bool Valid(const Listing& listing, int position) {
  return position >= 0 && position < listing.Count();
}

Action Numbered(const Listing& listing, int position, int key) {
  return {std::to_string(listing.RecordAt(position)), key};
}

}  // namespace

std::optional<Action> OpenAction(const Listing& listing, int position) {
  if (!Valid(listing, position)) return std::nullopt;
  if (position == 0) return Action{"", cmd::Sommaire};
  return Numbered(listing, position, listing.At(position).directory ? cmd::Envoi : cmd::Guide);
}

std::optional<Action> TransferAction(const Listing& listing, int position) {
  if (!Valid(listing, position) || position == 0 || listing.At(position).directory)
    return std::nullopt;
  return Numbered(listing, position, cmd::Envoi);
}

std::optional<Action> ContentsAction(const Listing& listing, int position) {
  if (!Valid(listing, position) || position == 0 || listing.At(position).directory)
    return std::nullopt;
  return Numbered(listing, position, cmd::Retour);
}

Action CommentsAction() { return {"CMT", cmd::Envoi}; }

Action CloseAction() { return {"*", cmd::Sommaire}; }

}  // namespace corvil::ite
