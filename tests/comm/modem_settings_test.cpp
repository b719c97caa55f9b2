#include "comm/modem_settings.h"

#include <gtest/gtest.h>

#include <map>

#include "comm/dial_number.h"
#include "comm/modem_store.h"

namespace corvil::comm {
namespace {

TEST(ModemSettings, StoredTypesAreCorrected) {
  const std::pair<int, int> cases[] = {{501, 501}, {502, 502}, {503, 503}, {504, 504},  // valid
                                       {117, 503}, {118, 504}, {119, 501},  // the old numbers
                                       {0, 502},   {500, 502}, {505, 502}, {-1, 502},  {116, 502}};
  for (const auto& [stored, type] : cases) EXPECT_EQ(CorrectModemType(stored), type) << stored;
}

TEST(ModemSettings, EndCharAndWaitAreKeptInOneByte) {
  const std::pair<int, int> end_chars[] = {{0, 13},   {13, 13}, {10, 10},  {256, 13},
                                           {266, 10}, {-1, 13}, {255, 255}};
  for (const auto& [value, end] : end_chars) EXPECT_EQ(NormalizeEndChar(value), end) << value;
  const std::pair<int, int> waits[] = {{5, 10},    {0, 10},   {10, 10},  {35, 35},
                                       {255, 255}, {256, 10}, {300, 44}, {-5, 10}};
  for (const auto& [value, wait] : waits) EXPECT_EQ(NormalizeWaitInit1(value), wait) << value;
}

TEST(ModemSettings, PulseLengthScrollBarsStayWithin3To20) {
  struct {
    int value;
    ScrollMove move;
    int thumb;
    int result;
  } cases[] = {
      {7, ScrollMove::LineLeft, 0, 6},    {3, ScrollMove::LineLeft, 0, 3},
      {3, ScrollMove::PageLeft, 0, 3},    {19, ScrollMove::PageRight, 0, 20},
      {20, ScrollMove::LineRight, 0, 20}, {7, ScrollMove::Thumb, 15, 15},
      {7, ScrollMove::Thumb, 40, 20},     {7, ScrollMove::Top, 0, 3},
      {7, ScrollMove::Bottom, 0, 20},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ScrollPulseLength(c.value, c.move, c.thumb), c.result) << c.value;
  EXPECT_EQ(ValidPulseLength(2, 7), 7);
  EXPECT_EQ(ValidPulseLength(21, 11), 11);
  EXPECT_EQ(ValidPulseLength(3, 7), 3);
  EXPECT_EQ(ValidPulseLength(20, 7), 20);
}

TEST(DialingPart, StopsAtTheServiceCode) {
  const std::pair<const char*, const char*> cases[] = {
      {"3615&SNCF", "3615"},
      {"3615SNCF", "3615"},
      {"36 15 ulla", "36 15 "},
      {"01,~23&x,y", "01,~23"},
      {"12&34AB", "12"},
      {"ab&12", "ab"},  // the '&' decides where it is
      {"&", ""},
      {"A36", ""},
      {"3615\xE9t\xE9", "3615"},  // "3615été"
      {"36\xD7"
       "15",
       "36\xD7"
       "15"},  // × is not a letter
      {"~,0123456789#*", "~,0123456789#*"},
      {"", ""},
  };
  for (const auto& [number, part] : cases) EXPECT_EQ(DialingPart(number), part) << number;
}

// The settings file's key access over a table in memory; integers read as
// the profile functions read them (a sign and the leading digits).
class MemoryStore : public ModemSettingsStore {
 public:
  std::map<std::pair<std::string, int>, std::string> values;
  std::vector<std::string> writes;  // "section/key=value" or "section/key removed"

  int ReadInt(std::string_view section, int key, int def) override {
    const auto it = values.find({std::string(section), key});
    if (it == values.end()) return def;
    try {
      size_t used = 0;
      return std::stoi(it->second, &used);
    } catch (...) {
      return 0;
    }
  }
  std::string ReadString(std::string_view section, int key, std::string_view def,
                         size_t size) override {
    const auto it = values.find({std::string(section), key});
    return (it == values.end() ? std::string(def) : it->second).substr(0, size - 1);
  }
  void WriteString(std::string_view section, int key,
                   std::optional<std::string_view> text) override {
    const std::string where = std::string(section) + "/" + std::to_string(key);
    if (text) {
      values[{std::string(section), key}] = std::string(*text);
      writes.push_back(where + "=" + std::string(*text));
    } else {
      values.erase({std::string(section), key});
      writes.push_back(where + " removed");
    }
  }
  void WriteInt(std::string_view section, int key, int value) override {
    WriteString(section, key, std::to_string(value));
  }
};

TEST(ModemStore, AStoredTypeOutOfRangeIsWrittenBack) {
  const std::tuple<const char*, int, bool> cases[] = {{"118", 504, true},
                                                      {"abc", 502, true},
                                                      {"117", 503, true},
                                                      {"503", 503, false},
                                                      {"501", 501, false}};
  for (const auto& [stored, type, rewritten] : cases) {
    MemoryStore store;
    store.values[{"Serveur", str::KeyModemType}] = stored;
    ModemSettings s;
    LoadEntryModem(store, "Serveur", s);
    EXPECT_EQ(s.type, type) << stored;
    EXPECT_EQ(store.writes.size(), rewritten ? 1u : 0u) << stored;
    EXPECT_EQ((store.values[{"Serveur", str::KeyModemType}]), std::to_string(type));
  }
  MemoryStore empty;
  ModemSettings s;
  LoadEntryModem(empty, "Serveur", s);
  EXPECT_EQ(s.type, modem::Minitel1);
  EXPECT_TRUE(empty.writes.empty());
}

TEST(ModemStore, HayesStringsAreReadForAHayesEntryOnly) {
  MemoryStore store;
  for (const char* section : {"Hayes", "Minitel"}) {
    for (int key = str::KeyHayesInit1; key <= str::KeyHayesInit5; ++key)
      store.values[{section, key}] = "AT" + std::to_string(key);
    store.values[{section, str::KeyHayesNumero}] = "ATDP";
    store.values[{section, str::KeyHayesEndChar}] = "0";
    store.values[{section, str::KeyHayesWaitInit1}] = "5";
    store.values[{section, str::KeyPhoneNumber}] = std::string(140, '1');
    store.values[{section, str::KeyCallServer}] = "1";
  }
  store.values[{"Hayes", str::KeyModemType}] = "504";
  store.values[{"Minitel", str::KeyModemType}] = "502";

  ModemSettings s;
  LoadEntryModem(store, "Hayes", s);
  EXPECT_EQ(s.init, (std::array<std::string, 5>{"AT117", "AT118", "AT119", "AT120", "AT121"}));
  EXPECT_EQ(s.prefix, "ATDP");
  EXPECT_EQ(s.end_char, 13);
  EXPECT_EQ(s.wait_init1, 10);
  EXPECT_EQ(s.phone_number, std::string(127, '1'));
  EXPECT_TRUE(s.call_server);

  ModemSettings m;
  LoadEntryModem(store, "Minitel", m);
  EXPECT_EQ(m.type, modem::Minitel1);
  EXPECT_EQ(m.init[0], "ATZ");  // what it held before
  EXPECT_EQ(m.prefix, "ATDT");
  EXPECT_TRUE(m.call_server);

  // A Hayes entry without its keys: empty strings, 13 and 10.
  MemoryStore bare;
  bare.values[{"H", str::KeyModemType}] = "504";
  ModemSettings h;
  h.end_char = 10;
  h.wait_init1 = 40;
  LoadEntryModem(bare, "H", h);
  EXPECT_EQ(h.init, (std::array<std::string, 5>{}));
  EXPECT_EQ(h.prefix, "");
  EXPECT_EQ(h.end_char, 13);
  EXPECT_EQ(h.wait_init1, 10);
  EXPECT_FALSE(h.call_server);
}

TEST(ModemStore, PulseLengthsOutOfRangeAreWrittenBack) {
  MemoryStore store;
  store.values[{"D", str::KeyRaccroche}] = "2";
  store.values[{"D", str::KeyDecroche}] = "25";
  ModemSettings s;
  LoadPulseLengths(store, "D", s);
  EXPECT_EQ(s.hangup_length, 7);
  EXPECT_EQ(s.pickup_length, 11);
  EXPECT_EQ(store.writes, (std::vector<std::string>{"D/613=7", "D/612=11"}));

  MemoryStore good;
  good.values[{"D", str::KeyRaccroche}] = "3";
  good.values[{"D", str::KeyDecroche}] = "20";
  LoadPulseLengths(good, "D", s);
  EXPECT_EQ(s.hangup_length, 3);
  EXPECT_EQ(s.pickup_length, 20);
  EXPECT_TRUE(good.writes.empty());
}

TEST(ModemStore, SavingWritesTheKeysOfTheType) {
  ModemSettings s;
  s.phone_number = "3615";
  s.call_server = true;
  s.init = {"ATZ", "", "AT&F", "", ""};
  s.hangup_length = 5;
  s.pickup_length = 9;

  // A direct cable neither writes nor removes the number.
  s.type = modem::Direct;
  MemoryStore direct;
  direct.values[{"S", str::KeyPhoneNumber}] = "0102";
  SaveEntryModem(direct, "S", "D", s);
  EXPECT_EQ((direct.values[{"S", str::KeyPhoneNumber}]), "0102");
  EXPECT_EQ(direct.writes,
            (std::vector<std::string>{"S/116=501", "S/604=1", "S/117 removed", "S/118 removed",
                                      "S/119 removed", "S/120 removed", "S/121 removed",
                                      "S/124 removed", "S/125 removed", "S/135 removed"}));

  s.type = modem::Hayes;
  s.call_server = false;
  s.end_char = 10;
  s.wait_init1 = 25;
  MemoryStore hayes;
  SaveEntryModem(hayes, "S", "D", s);
  EXPECT_EQ(hayes.writes,
            (std::vector<std::string>{"S/116=504", "S/604 removed", "S/123=3615", "S/117=ATZ",
                                      "S/118 removed", "S/119=AT&F", "S/120 removed",
                                      "S/121 removed", "S/124=ATDT", "S/125=10", "S/135=25"}));

  s.type = modem::Minitel1;
  s.phone_number.clear();
  MemoryStore minitel;
  SaveEntryModem(minitel, "S", "D", s);
  EXPECT_EQ(minitel.writes.at(2), "S/123 removed");
  EXPECT_EQ(minitel.writes.at(minitel.writes.size() - 2), "D/613=5");
  EXPECT_EQ(minitel.writes.back(), "D/612=9");

  s.type = modem::Minitel2;
  MemoryStore minitel2;
  SaveEntryModem(minitel2, "S", "D", s);
  EXPECT_EQ(minitel2.writes.back(), "S/135 removed");  // no pulse lengths
}

}  // namespace
}  // namespace corvil::comm
