// The menu "CORVIL" item by item, and the two accelerator tables: every
// shortcut the menu shows is a key of the tables that posts that command.
#include <map>
#include <string>
#include <vector>

#include "resources/ids.h"
#include "tests/resources/french_set.h"

namespace corvil::testing {
namespace {

using MenuTest = FrenchSet;
namespace mf = res::menuflag;

// One line per item, depth first: indent, id, flags and text (UTF-8 here,
// compared after conversion of the stored bytes).
void Flatten(const res::MenuItem* items, int count, int depth, std::vector<std::string>& out) {
  for (int i = 0; i < count; ++i) {
    const res::MenuItem& it = items[i];
    std::string line(depth * 2, ' ');
    if (it.flags & mf::Separator) {
      line += "-";
    } else {
      line += std::to_string(it.id);
      if (it.flags & mf::Grayed) line += " grayed";
      if (it.flags & mf::Checked) line += " checked";
      line += " " + std::string(it.text ? it.text : "(null)");
    }
    out.push_back(line);
    if (it.flags & mf::Popup) Flatten(it.children, it.child_count, depth + 1, out);
  }
}

TEST_F(MenuTest, MainMenuHasEveryItemWithItsTextAndState) {
  const res::Menu* menu = lib().LoadMenu(menu::Main);
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> got;
  Flatten(menu->items, menu->item_count, 0, got);
  const std::vector<std::string> want = {
      "0 &Fichier",
      "  110 &R\xE9pertoire de travail...",
      "  115 R\xE9pertoire &ITE...",
      "  -",
      "  114 R\xE9"
      "ception &de fichier...\tAlt+D",
      "  108 &Envoi de fichier...\tAlt+U",
      "  111 Envoi de &texte...\tAlt+T",
      "  -",
      "  107 &Capture...\tAlt+L",
      "  109 Enre&gistrer...\tAlt+G",
      "  -",
      "  113 &Lire une capture...\tAlt+Y",
      "  -",
      "  106 Im&primer\tAlt+P",
      "  -",
      "  104 &Quitter\tAlt+X",
      "0 &Edition",
      "  202 Tout &copier\tCtrl+Ins",
      "  201 grayed C&oller\tMaj+Ins",
      "0 &Options",
      "  301 &Annuaire...\tAlt+N",
      "  400 D\xE9"
      "finir les &macros...\tAlt+M",
      "  0 Pr&otocole de transfert",
      "    330 &DAX",
      "    320 &XModem",
      "    321 &XModem CRC",
      "    322 &XModem 1K",
      "    323 &Ymodem Batch",
      "    324 &Ymodem-G",
      "    325 &Zmodem",
      "    319 &Kermit ...",
      "    318 &Autre",
      "  302 &Polices...",
      "  -",
      "  306 &D\xE9"
      "connecter\tAlt+H",
      "  303 &Effacement \xE9"
      "cran\tAlt+C",
      "  307 Effets &sonores",
      "  305 &Touches de fonctions\tAlt+K",
      "  308 checked &Couleurs",
      "0 &?",
      "  0 &Rappel des touches",
      "    701 ENVOI\tEntr\xE9"
      "e",
      "    702 RETOUR\tFl\xE8"
      "che Haut",
      "    708 SUITE\tFl\xE8"
      "che Bas",
      "    706 SOMMAIRE\tHome",
      "    705 ANNULATION\tSuppr",
      "    707 CORRECTION\tRetour Arr",
      "    703 REPETITION\tPage Suiv",
      "    704 GUIDE\tPage Pr\xE9"
      "c",
      "    709 CONNEXION/FIN\tCtrl+Fin",
      "  0 &Rappel des touches",
      "    721 PF1\tCtrl+F1",
      "    722 PF2\tCtrl+F2",
      "    723 PF3\tCtrl+F3",
      "    724 PF4\tCtrl+F4",
      "    -",
      "    715 Home\tOrigine",
      "    719 Clear Screen\tCtrl+Suppr",
      "    716 Insert Line\tPage Suiv",
      "    717 Delete Line\tPage Pr\xE9"
      "c",
      "    720 Insert\tInser",
      "    718 Delete\tSuppr",
      "    -",
      "    711 Up\tFl\xE8"
      "che Haut",
      "    712 Down\tFl\xE8"
      "che Bas",
      "    713 Left\tFl\xE8"
      "che Gauche",
      "    714 Right\tFl\xE8"
      "che Droite",
      "    -",
      "    725 Break\tPause",
      "  600 &Index de l'aide",
      "  601 Aide sur &Sabrel",
      "  602 &A propos...",
      "112 grayed \x08"
      "En&registrer",
  };
  EXPECT_EQ(got, want);
}

namespace af = res::accelflag;
constexpr uint8_t V = af::Virtual, Sh = af::Shift, Ct = af::Control, Al = af::Alt;

struct Key {
  uint8_t flags;
  uint16_t key;
};

// The command the table gives for a key: the first matching entry.
int Lookup(const res::AcceleratorTable& t, Key k) {
  for (uint16_t i = 0; i < t.entry_count; ++i)
    if (t.entries[i].flags == k.flags && t.entries[i].key == k.key) return t.entries[i].command;
  return 0;
}

// The keys a shortcut text names, in the menu's words.
std::vector<Key> KeysOf(const std::string& shortcut) {
  static const std::map<std::string, uint16_t> kNames = {
      {"Entr\xE9"
       "e",
       res::vk::Return},
      {"Fl\xE8"
       "che Haut",
       res::vk::Up},
      {"Fl\xE8"
       "che Bas",
       res::vk::Down},
      {"Fl\xE8"
       "che Gauche",
       res::vk::Left},
      {"Fl\xE8"
       "che Droite",
       res::vk::Right},
      {"Home", res::vk::Home},
      {"Origine", res::vk::Home},
      {"Suppr", res::vk::Delete},
      {"Retour Arr", res::vk::Backspace},
      {"Page Suiv", res::vk::PageDown},
      {"Page Pr\xE9"
       "c",
       res::vk::PageUp},
      {"Fin", res::vk::End},
      {"Ins", res::vk::Insert},
      {"Inser", res::vk::Insert},
      {"Pause", res::vk::Pause},
      {"F1", res::vk::F1},
      {"F2", res::vk::F1 + 1},
      {"F3", res::vk::F1 + 2},
      {"F4", res::vk::F1 + 3},
  };
  std::string rest = shortcut;
  uint8_t mods = 0;
  for (auto [prefix, flag] : {std::pair{"Alt+", Al}, {"Ctrl+", Ct}, {"Maj+", Sh}})
    if (rest.rfind(prefix, 0) == 0) mods |= flag, rest = rest.substr(std::string(prefix).size());
  if (mods == Al && rest.size() == 1) {  // Alt+letter: a character, both cases
    const char c = rest[0];
    return {{Al, static_cast<uint16_t>(c - 'A' + 'a')}, {Al, static_cast<uint16_t>(c)}};
  }
  auto it = kNames.find(rest);
  if (it == kNames.end()) return {};
  return {{static_cast<uint8_t>(V | mods), it->second}};
}

TEST_F(MenuTest, EveryShortcutShownIsAKeyOfItsTable) {
  const res::AcceleratorTable* videotex = lib().LoadAccelerators(accel::Videotex);
  const res::AcceleratorTable* teleinfo = lib().LoadAccelerators(accel::Teleinfo);
  ASSERT_NE(videotex, nullptr);
  ASSERT_NE(teleinfo, nullptr);
  const res::Menu* menu = lib().LoadMenu(menu::Main);
  ASSERT_NE(menu, nullptr);

  int checked = 0;
  // The key-reminder pop-ups are the first two items of "&?": the first is
  // shown in the Videotex modes, the second in the Unix and BBS modes.
  auto visit = [&](auto& self, const res::MenuItem& item, const res::MenuItem* reminder) -> void {
    for (uint16_t i = 0; i < item.child_count; ++i) {
      const res::MenuItem& child = item.children[i];
      const res::MenuItem* r = reminder;
      if (std::string_view(item.text) == "&?" && i < 2) r = &child;
      if (child.flags & mf::Popup) {
        self(self, child, r);
        continue;
      }
      if (!child.text) continue;
      const std::string text = child.text;
      const size_t tab = text.find('\t');
      if (tab == std::string::npos) continue;
      const std::string shortcut = text.substr(tab + 1);
      const std::vector<Key> keys = KeysOf(shortcut);
      ASSERT_FALSE(keys.empty()) << "unknown shortcut " << shortcut;
      std::vector<const res::AcceleratorTable*> tables;
      if (r == nullptr)
        tables = {videotex, teleinfo};
      else if (r == &menu->items[3].children[0])
        tables = {videotex};
      else
        tables = {teleinfo};
      for (const res::AcceleratorTable* t : tables)
        for (Key k : keys) {
          EXPECT_EQ(Lookup(*t, k), child.id) << t->name << ": " << shortcut;
          ++checked;
        }
    }
  };
  for (uint16_t i = 0; i < menu->item_count; ++i) visit(visit, menu->items[i], nullptr);
  EXPECT_GE(checked, 60);
}

struct KeyCase {
  const char* table;
  uint8_t flags;
  uint16_t key;
  int command;
};

TEST_F(MenuTest, AcceleratorTablesHoldEveryKey) {
  namespace vk = res::vk;
  const char* V8 = accel::Videotex;
  const char* TI = accel::Teleinfo;
  std::vector<KeyCase> cases = {
      {V8, V, vk::Tab, cmd::Suite},
      {V8, V | Sh, vk::Tab, cmd::Retour},
      {V8, V, vk::Up, cmd::Retour},
      {V8, V, vk::Left, cmd::Correction},
      {V8, V, vk::Down, cmd::Suite},
      {V8, V, vk::Right, cmd::Envoi},
      {V8, V, vk::Home, cmd::Sommaire},
      {V8, V, vk::Delete, cmd::Annulation},
      {V8, V, vk::Backspace, cmd::Correction},
      {V8, V, vk::PageDown, cmd::Repetition},
      {V8, V, vk::PageUp, cmd::Guide},
      {V8, V, vk::Insert, cmd::VtInsert},
      {V8, V | Ct, vk::Up, cmd::VtUp},
      {V8, V | Ct, vk::Down, cmd::VtDown},
      {V8, V | Ct, vk::Left, cmd::VtLeft},
      {V8, V | Ct, vk::Right, cmd::VtRight},
      {V8, V | Ct, vk::Home, cmd::VtHome},
      {V8, V | Ct, vk::PageDown, cmd::VtInsertLine},
      {V8, V | Ct, vk::PageUp, cmd::VtDeleteLine},
      {V8, V | Ct, vk::Delete, cmd::VtDelete},
      {V8, V | Ct, vk::End, cmd::ConnexionFin},
      {TI, V | Ct, vk::F1, cmd::VtPf1},
      {TI, V | Ct, vk::F1 + 3, cmd::VtPf4},
      {TI, V, vk::Insert, cmd::VtInsert},
      {TI, V | Ct, vk::Delete, cmd::VtClearScreen},
      {TI, V, vk::Delete, cmd::VtDelete},
      {TI, V, vk::PageUp, cmd::VtDeleteLine},
      {TI, V, vk::PageDown, cmd::VtInsertLine},
      {TI, V, vk::Home, cmd::VtHome},
      {TI, V, vk::Up, cmd::VtUp},
      {TI, V, vk::Down, cmd::VtDown},
      {TI, V, vk::Left, cmd::VtLeft},
      {TI, V, vk::Right, cmd::VtRight},
      {TI, V, vk::Pause, cmd::VtBreak},
      // Keys the Unix table leaves to the keyboard.
      {TI, V, vk::Tab, 0},
      {TI, V, vk::Backspace, 0},
      {TI, V | Ct, vk::End, 0},
  };
  for (const char* t : {V8, TI}) {
    cases.push_back({t, V, vk::Return, cmd::Envoi});
    cases.push_back({t, V, vk::F1, cmd::HelpIndex});
    cases.push_back({t, V | Sh, vk::Insert, cmd::Paste});
    cases.push_back({t, V | Ct, vk::Insert, cmd::CopyAll});
    for (int n = 0; n < 10; ++n)
      cases.push_back({t, V | Sh, static_cast<uint16_t>(vk::F1 + n), cmd::Macro1 + n});
    const std::pair<char, int> letters[] = {
        {'c', cmd::ClearScreen},  {'d', cmd::ReceiveFile},  {'g', cmd::RecordPages},
        {'h', cmd::HangUp},       {'k', cmd::FunctionKeys}, {'l', cmd::Capture},
        {'m', cmd::DefineMacros}, {'n', cmd::Directory},    {'p', cmd::Print},
        {'t', cmd::SendText},     {'u', cmd::SendFile},     {'x', cmd::Quit},
        {'y', cmd::ReplayCapture}};
    for (auto [c, command] : letters) {
      cases.push_back({t, Al, static_cast<uint16_t>(c), command});
      cases.push_back({t, Al, static_cast<uint16_t>(c - 'a' + 'A'), command});
    }
    cases.push_back({t, Al, 'a', 0});  // no other letter
  }
  for (const KeyCase& c : cases) {
    const res::AcceleratorTable* t = lib().LoadAccelerators(c.table);
    ASSERT_NE(t, nullptr) << c.table;
    EXPECT_EQ(Lookup(*t, {c.flags, c.key}), c.command)
        << c.table << " flags " << int(c.flags) << " key " << c.key;
  }
}

TEST_F(MenuTest, NoKeyIsBoundTwiceInATable) {
  for (const char* name : {accel::Videotex, accel::Teleinfo}) {
    const res::AcceleratorTable* t = lib().LoadAccelerators(name);
    ASSERT_NE(t, nullptr);
    std::map<std::pair<int, int>, int> seen;
    for (uint16_t i = 0; i < t->entry_count; ++i) {
      const auto k = std::pair<int, int>(t->entries[i].flags, t->entries[i].key);
      EXPECT_EQ(seen.count(k), 0u) << name << " flags " << k.first << " key " << k.second;
      seen[k] = t->entries[i].command;
    }
  }
}

}  // namespace
}  // namespace corvil::testing
