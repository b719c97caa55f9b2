// A translated set for the tests: the French set with a few texts in
// English, built as a library file of its own.
#include <string_view>
#include <vector>

#include "resources/definitions.h"
#include "resources/ids.h"

namespace {

using namespace corvil;

struct EnglishSet {
  std::vector<res::String> strings;
  res::StringTable string_table{};
  res::Table table{};
};

const res::Table* Build() {
  static const EnglishSet set = [] {
    EnglishSet s;
    const res::Table& french = res::FrenchTable();
    for (uint16_t i = 0; i < french.strings->entry_count; ++i) {
      res::String e = french.strings->entries[i];
      switch (e.id) {
        case str::TerminalVideotex:
          e.text = "Videotex terminal";
          break;
        case str::NoPortAvailable:
          e.text = "No communication port is available.";
          break;
        case str::OutOfMemory:
          e.text = "Out of memory";
          break;
      }
      s.strings.push_back(e);
    }
    s.string_table = {s.strings.data(), static_cast<uint16_t>(s.strings.size())};
    s.table = french;
    s.table.language = "en";
    s.table.strings = &s.string_table;
    return s;
  }();
  return &set.table;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const corvil::res::Table* corvil_resources(void) {
  return Build();
}
