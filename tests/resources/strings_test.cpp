// The string table of the French set: exact bytes of the texts other parts
// rely on, and the complete list of identifiers.
#include <set>
#include <string>
#include <vector>

#include "common/charset.h"
#include "resources/ids.h"
#include "tests/resources/french_set.h"

namespace corvil::testing {
namespace {

using StringsTest = FrenchSet;

struct Expected {
  int id;
  std::string bytes;  // Windows-1252, written as escapes here on purpose
};

TEST_F(StringsTest, TextsAreExactWindows1252Bytes) {
  const std::vector<Expected> cases = {
      {str::Program, "Corvil"},
      {str::TerminalVideotex, "Terminal Vid\xE9otex"},
      {str::NoPortAvailable, "Aucun port  de communication n'est disponible."},
      // SS2 'B' 'e' is how a Minitel shows an e with an acute accent.
      {str::NumberCalled, std::string("Num\x19"
                                      "Bero appel\x19"
                                      "Be : ")},
      {str::WorkerMissing,
       "Des fichiers sont endommag\xE9s ou absents.\nVeuillez contacter la soci\xE9t\xE9 "
       "Corvil.\n\nsupport@corvil.example"},
      {str::OutOfMemory, "M\xE9moire insuffisante"},
      {str::SpecialKeyCount, "56"},
      {str::special::WaitString + str::SpecialNameToNotation, "^w\"\""},
      {str::special::AskParameter + str::SpecialNameToNotation, "^?\"\""},
      {str::special::Delay + str::SpecialNameToNotation, "^w1"},
      {str::special::NormalSize + str::SpecialNameToNotation, "^r"},
      {str::special::Esc + str::SpecialNameToNotation, "^["},
      {str::special::Fs + str::SpecialNameToNotation, "^<"},
      {str::special::Rs + str::SpecialNameToNotation, "^>"},
      {str::special::WaitString, "Attente d'une cha\xEEne"},
      {str::special::NormalSize, "Taille normale"},
      {str::special::ConnexionFin, "CONNEXION/FIN"},
      {mode::Videotex40, "Vid\xE9otex 40 col."},
      {mode::Unix, "Terminal Unix\xAE"},
      {modem::Direct, "Liaison directe (null modem)"},
      {str::DefaultSection,
       "D\xE9"
       "faut"},
      {str::KeyDecroche,
       "D\xE9"
       "croche"},
      {str::KeyReminder, "Rappel des touches"},
      {str::V23Prefix, "<V23>"},
      {str::KeyPcFontWeight, "PCFontweight"},
      {str::KeyKermitReceiveChecksum, "KermitReceiveChecksum"},
      {str::DaxVersionMismatch,
       "Version de DAX non conforme, risques de transfert erron\xE9.\nContinuer ?"},
      {str::CaptureRunning,
       "Un fichier est en cours de capture.\n\nArr\xEAtez la capture avant d'en lire une autre."},
      {str::FilterArchives,
       "Tous fichiers(*.*)|*.*|Archives .zip|*.zip|Toutes archives|"
       "*.zip;*.arc;*.arj;*.lzh;*.zoo|Tous fichiers(*.*)|*.*|"},
      {str::MacroBarCaption, "%s - Macros niveau %d"},
      {str::SizeInBytes, "Taille : %ld octets"},
      {str::Receiving,
       "R\xE9"
       "ception de "},
      {str::Replace, "Re&mplacer"},
      {str::ContentsButton, "&Contenu"},
      {str::ReceiveOverflow,
       "Erreur de protocole : d\xE9"
       "bordement du tampon de r\xE9"
       "ception"},
      {str::LineLost,
       "La liaison avec le port de communication est coup\xE9"
       "e. Validez l'annuaire "
       "pour la r\xE9"
       "tablir."},
  };
  for (const Expected& e : cases) EXPECT_EQ(lib().String(e.id), e.bytes) << "string " << e.id;
}

// Every identifier the program asks for, and nothing else.
std::set<int> ExpectedIds() {
  std::set<int> ids;
  auto range = [&](int a, int b) {
    for (int i = a; i <= b; ++i) ids.insert(i);
  };
  range(100, 135);
  range(138, 143);
  range(150, 158);
  range(160, 163);
  range(170, 177);
  range(180, 182);
  range(190, 194);
  range(200, 256);
  range(301, 356);
  range(501, 504);
  range(600, 622);
  range(624, 627);
  range(629, 634);
  range(636, 644);
  range(650, 657);
  range(700, 713);
  range(800, 819);
  range(996, 999);
  return ids;
}

TEST_F(StringsTest, HoldsExactlyTheIdentifiersInIncreasingOrder) {
  const res::StringTable& st = *lib().table().strings;
  std::set<int> found;
  for (uint16_t i = 0; i < st.entry_count; ++i) {
    if (i > 0) {
      EXPECT_LT(st.entries[i - 1].id, st.entries[i].id) << "at " << st.entries[i].id;
    }
    ASSERT_NE(st.entries[i].text, nullptr) << st.entries[i].id;
    EXPECT_FALSE(std::string_view(st.entries[i].text).empty()) << st.entries[i].id;
    found.insert(st.entries[i].id);
  }
  const std::set<int> want = ExpectedIds();
  for (int id : want) EXPECT_EQ(found.count(id), 1u) << "missing string " << id;
  for (int id : found) EXPECT_EQ(want.count(id), 1u) << "unexpected string " << id;
}

TEST_F(StringsTest, SpecialKeyListHasAsManyNamesAndCodesAsItsCount) {
  const int count = std::stoi(std::string(lib().String(str::SpecialKeyCount)));
  EXPECT_EQ(count, str::special::Last - str::special::First + 1);
  for (int i = 0; i < count; ++i) {
    EXPECT_TRUE(lib().HasString(str::special::First + i)) << i;
    const std::string_view code =
        lib().String(str::special::First + i + str::SpecialNameToNotation);
    ASSERT_GE(code.size(), 2u) << i;
    EXPECT_EQ(code[0], '^') << i;
  }
  EXPECT_FALSE(lib().HasString(str::special::First + count + str::SpecialNameToNotation));
}

// A text still in UTF-8 would show as two wrong characters per accent.
TEST_F(StringsTest, NoTextOfTheSetIsLeftInUtf8) {
  std::vector<std::pair<std::string, std::string_view>> texts;
  const res::Table& t = lib().table();
  for (uint16_t i = 0; i < t.strings->entry_count; ++i)
    texts.emplace_back("string " + std::to_string(t.strings->entries[i].id),
                       t.strings->entries[i].text);
  for (uint16_t d = 0; d < t.dialog_count; ++d) {
    const res::Dialog& dlg = *t.dialogs[d];
    texts.emplace_back("caption of " + std::to_string(dlg.id), dlg.caption);
    for (uint16_t c = 0; c < dlg.control_count; ++c)
      if (dlg.controls[c].text)
        texts.emplace_back(
            "dialog " + std::to_string(dlg.id) + " control " + std::to_string(dlg.controls[c].id),
            dlg.controls[c].text);
  }
  std::vector<const res::MenuItem*> stack;
  const res::Menu* menu = lib().LoadMenu(menu::Main);
  ASSERT_NE(menu, nullptr);
  for (uint16_t i = 0; i < menu->item_count; ++i) stack.push_back(&menu->items[i]);
  while (!stack.empty()) {
    const res::MenuItem* item = stack.back();
    stack.pop_back();
    if (item->text) texts.emplace_back("menu " + std::to_string(item->id), item->text);
    for (uint16_t i = 0; i < item->child_count; ++i) stack.push_back(&item->children[i]);
  }
  int accented = 0;
  for (const auto& [where, text] : texts) {
    bool high = false;
    for (char ch : text) high |= static_cast<uint8_t>(ch) >= 0x80;
    if (!high) continue;
    ++accented;
    EXPECT_FALSE(charset::IsValidUtf8(text)) << where << ": " << text;
  }
  EXPECT_GT(accented, 50);  // the check did see the accented texts
}

}  // namespace
}  // namespace corvil::testing
