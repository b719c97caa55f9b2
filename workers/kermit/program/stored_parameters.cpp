/*
 * Fetches the send set and the receive set of one section from the settings file.
 * ReadStoredParameters first makes this worker's table the source of key names, then has ReadSet
 * gather the ten raw values of each direction by string id. SetFromStored turns them into usable
 * parameters, so no range is tested here: a stored Maxsize of 10 is passed on as it is and becomes
 * 80 there.
 */
#include "workers/kermit/program/stored_parameters.h"

#include "resources/ids.h"

namespace corvil::kermit {
namespace {

// The worker's own string table: the default section and the key names.
const settings::TableSource& KermitStrings() {
  // The first name is split into two literals because a hex escape takes in all hex digits that
  // follow it, and "fa" would count as such. The table is static so that the address given to
  // UseStringSource outlives the call.
  static const settings::TableSource table({
      {str::DefaultSection,
       "D\xE9"
       "faut"},
      {str::KeyKermitSendMaxsize, "KermitSendMaxsize"},
      {str::KeyKermitSendTimeout, "KermitSendTimeout"},
      {str::KeyKermitSendMark, "KermitSendMark"},
      {str::KeyKermitSendEol, "KermitSendEol"},
      {str::KeyKermitSendQuote, "KermitSendQuote"},
      {str::KeyKermitSend8bits, "KermitSend8bits"},
      {str::KeyKermitSendRepeat, "KermitSendRepeat"},
      {str::KeyKermitSendPadcount, "KermitSendPadcount"},
      {str::KeyKermitSendPadchar, "KermitSendPadchar"},
      {str::KeyKermitSendChecksum, "KermitSendChecksum"},
      {str::KeyKermitReceiveMaxsize, "KermitReceiveMaxsize"},
      {str::KeyKermitReceiveTimeout, "KermitReceiveTimeout"},
      {str::KeyKermitReceiveMark, "KermitReceiveMark"},
      {str::KeyKermitReceiveEol, "KermitReceiveEol"},
      {str::KeyKermitReceiveQuote, "KermitReceiveQuote"},
      {str::KeyKermitReceive8bits, "KermitReceive8bits"},
      {str::KeyKermitReceiveRepeat, "KermitReceiveRepeat"},
      {str::KeyKermitReceivePadcount, "KermitReceivePadcount"},
      {str::KeyKermitReceivePadchar, "KermitReceivePadchar"},
      {str::KeyKermitReceiveChecksum, "KermitReceiveChecksum"},
  });
  return table;
}

// Profile strings are read up to 127 characters.
constexpr std::size_t kTextSize = 128;

// The ids of a set must follow each other in the order of the offsets used below: first + 7 has to
// name Padcount in both directions. An id put in between would shift all the later ones.
ParameterSet ReadSet(const std::string& section, int first, const std::filesystem::path& file) {
  const StoredSet d;
  auto text = [&](int offset, const std::string& def) {
    return settings::ReadStringKey(section, first + offset, def, kTextSize, file);
  };
  auto number = [&](int offset, int def) {
    return static_cast<int>(
        settings::ReadIntKey(section, first + offset, static_cast<std::int16_t>(def), file));
  };
  StoredSet s;
  s.maxSize = number(0, d.maxSize);
  s.timeout = number(1, d.timeout);
  s.mark = text(2, d.mark);
  s.eol = text(3, d.eol);
  s.quote = text(4, d.quote);
  s.eightBit = text(5, d.eightBit);
  s.repeat = text(6, d.repeat);
  s.padCount = number(7, d.padCount);
  s.padChar = text(8, d.padChar);
  s.checksum = text(9, d.checksum);
  return SetFromStored(s);
}

}  // namespace

StoredParameters ReadStoredParameters(const std::string& section,
                                      const std::filesystem::path& file) {
  // Comes before the lookups, which ask for their keys by id.
  settings::UseStringSource(&KermitStrings());
  const std::string name = section.empty() ? settings::DefaultSection() : section;
  StoredParameters p;
  p.send = ReadSet(name, str::KeyKermitSendMaxsize, file);
  p.receive = ReadSet(name, str::KeyKermitReceiveMaxsize, file);
  return p;
}

}  // namespace corvil::kermit
