// The modem list of the modem-commands dialog, over CORVIL.MDM: the items
// (with or without the V23 modems), the values of one modem with the values
// it takes from the modems its `Idem` key names, and the values the dialog
// gives back to the directory entry.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comm/mdm_file.h"
#include "comm/modem_settings.h"

namespace corvil::comm {

// The key names of CORVIL.MDM and the prefix of V23 modem sections, taken
// from the string table.
struct MdmNames {
  std::string v23_prefix;  // "<V23>"
  std::string format, speed, parity;
  std::array<std::string, 5> init;
  std::string prefix, end_char, wait_init1, idem;

  static MdmNames FromStrings(const std::function<std::string(int id)>& text);
};

// The items of the list: a blank item, then every modem of the file in file
// order, each name once: with the V23 filter on, the sections whose name
// begins with the V23 prefix, shown without it; with the filter off, the
// others. A file that is unreadable or carries a wrong check gives only the
// blank item.
std::vector<std::string> ModemListItems(const MdmFile& file, bool v23, const MdmNames& names);

// The parity of a modem, as the parity list numbers it.
enum class Parity { None = 0, Odd = 1, Even = 2 };

// The values of one modem, and what the modem-commands dialog edits.
struct ModemEntry {
  // Line settings, when the modem states them.
  std::optional<int> data_bits;      // 7 or 8
  std::optional<std::string> speed;  // a speed text, such as "1200"
  std::optional<Parity> parity;

  std::array<std::string, 5> init;
  std::string prefix;
  int end_char = kDefaultEndChar;  // a character code
  int wait_init1 = kMinWaitInit1;  // tenths of a second
};

// The values of list item `item` (the V23 prefix put back in front while the
// filter is on). A key missing or empty in a section is taken from the
// section its `Idem` key names, and so on along the chain, which ends at a
// section already read or at a name that is not in the file. None for the
// blank item, an unknown name, or a file that offers no modem.
std::optional<ModemEntry> ReadModemEntry(const MdmFile& file, std::string_view item, bool v23,
                                         const MdmNames& names);

// The V23 filter of an entry that has not chosen it: on at 75 and 1200 bit/s.
bool V23ForSpeed(std::string_view speed_text);

// The dialog's values as the entry's working values: strings cut to 40
// characters, the end character 0 taken as 13, the wait kept in one byte and
// raised to 10.
void TakeModemCommands(const ModemEntry& edited, ModemSettings& s);

// The dialog's fields for the entry's current values.
ModemEntry ModemCommandsOf(const ModemSettings& s);

}  // namespace corvil::comm
