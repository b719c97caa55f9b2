// The dialog templates: captions, sizes and fonts, the controls each one
// must have with their kinds, texts and initial states, and a layout that
// renders: every shown control inside its dialog and none on top of another.
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "resources/ids.h"
#include "tests/resources/french_set.h"

namespace corvil::testing {
namespace {

using DialogsTest = FrenchSet;
using res::Kind;
namespace st = res::style;

struct DialogCase {
  int id;
  std::string caption;
  int cx, cy, points;
};

TEST_F(DialogsTest, EveryTemplateHasItsCaptionSizeAndFont) {
  const std::vector<DialogCase> cases = {
      {dlg::About, "A propos de Corvil", 218, 121, 8},
      {dlg::Directory, "Annuaire", 271, 205, 8},
      {dlg::Parameter, "Corvil", 149, 57, 8},
      {dlg::RecordPages, "Enregistrement page \xE0 page", 341, 136, 6},
      {dlg::Fonts, "Polices", 173, 155, 8},
      {dlg::FontSize, "Polices", 115, 60, 8},
      {dlg::VideotexKeypad, "Vid\xE9otex", 65, 159, 6},
      {dlg::MacroBar, "Macros Corvil", 306, 34, 6},
      {dlg::MacroDefinitions,
       "D\xE9"
       "finitions des macros",
       283, 211, 8},
      {dlg::Minitel1bDialing, "Num\xE9rotation Minitel 1B", 171, 94, 8},
      {dlg::ModemCommands, "Commandes du modem", 281, 166, 8},
      {dlg::Password, "Corvil", 148, 54, 8},
      {dlg::StopCapture, "Arr\xEAt de la capture", 131, 18, 8},
      {dlg::MacroProgress,
       "Ex\xE9"
       "cution de macro",
       162, 47, 8},
      {dlg::Replay, "Lecture d'une capture", 134, 16, 8},
      {dlg::TextSending, "Envoi de texte", 81, 31, 8},
      {dlg::ReceiveProgress,
       " : R\xE9"
       "ception de fichier",
       180, 101, 8},
      {dlg::SendProgress, " : Envoi de fichier", 189, 102, 8},
      {dlg::WorkDir, "R\xE9pertoire de travail", 168, 135, 8},
      {dlg::UnixKeypad, "Terminal Unix", 80, 155, 4},
      {dlg::TextSendParameters, "Param\xE8tres d'envoi des fichiers texte", 203, 232, 8},
      {dlg::Ite,
       "Corvil - Interface de T\xE9l\xE9"
       "chargement Evolu\xE9"
       "e",
       253, 202, 6},
      {dlg::IteLarge,
       "Corvil - Interface de T\xE9l\xE9"
       "chargement Evolu\xE9"
       "e",
       284, 239, 8},
      {dlg::IteDescription, "Description de ", 248, 145, 8},
      {dlg::IteContents, "Contenu de ", 284, 222, 8},
      {dlg::Telelist, "Corvil - T\xE9l\xE9liste", 218, 166, 8},
      {dlg::PhotoReception,
       "R\xE9"
       "ception d'une image",
       135, 41, 8},
      {dlg::FileToSend, "Fichier \xE0 envoyer", 274, 136, 8},
      {dlg::KermitParameters, "Param\xE8tres du protocole Kermit", 284, 115, 8},
  };
  EXPECT_EQ(lib().table().dialog_count, cases.size());
  for (const DialogCase& c : cases) {
    const res::Dialog* d = lib().FindDialog(c.id);
    ASSERT_NE(d, nullptr) << "dialog " << c.id;
    EXPECT_EQ(std::string(d->caption), c.caption) << c.id;
    EXPECT_EQ(d->cx, c.cx) << c.id;
    EXPECT_EQ(d->cy, c.cy) << c.id;
    EXPECT_EQ(d->font_points, c.points) << c.id;
    EXPECT_EQ(std::string(d->font_face), "Helv") << c.id;
    EXPECT_TRUE(d->flags & res::dialogflag::Caption) << c.id;
    EXPECT_TRUE(d->flags & res::dialogflag::SystemMenu) << c.id;
  }
}

TEST_F(DialogsTest, ControlIdentifiersAreUniqueWithinEachTemplate) {
  for (uint16_t i = 0; i < lib().table().dialog_count; ++i) {
    const res::Dialog& d = *lib().table().dialogs[i];
    std::set<int> seen;
    for (uint16_t k = 0; k < d.control_count; ++k) {
      const int id = d.controls[k].id;
      if (id == ctl::None) continue;
      EXPECT_TRUE(seen.insert(id).second) << "dialog " << d.id << " has control " << id << " twice";
    }
  }
}

std::set<int> IdsOf(const res::Dialog& d) {
  std::set<int> ids;
  for (uint16_t k = 0; k < d.control_count; ++k)
    if (d.controls[k].id != ctl::None) ids.insert(d.controls[k].id);
  return ids;
}

std::set<int> Range(int first, int count) {
  std::set<int> s;
  for (int i = 0; i < count; ++i) s.insert(first + i);
  return s;
}

std::set<int> Join(std::set<int> a, const std::set<int>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// The identifiers each dialog's owner addresses, and no others.
TEST_F(DialogsTest, EachTemplateHasTheControlsItsOwnerAddresses) {
  const std::set<int> file_chooser = {1040, 1088, 1089, 1090, 1091, 1120, 1121, 1136, 1137, 1152};
  const std::map<int, std::set<int>> cases = {
      {dlg::About, {132, 1}},
      {dlg::Directory, {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111,
                        112, 113, 114, 115, 116, 200, 400, 1,   2,   1038}},
      {dlg::Parameter, {112, 301, 1, 2}},
      {dlg::RecordPages,
       Join(file_chooser, {507, 508, 509, 510, 511, 512, 513, 514, 515, 1, 2, 1038})},
      {dlg::Fonts,
       {1089, 1137, 1090, 1138, 1, 2, 1038, 1073, 1093, 1092, 1088, 1136, 1026, 1072, 1040, 1041,
        1091, 1139}},
      {dlg::FontSize, {1090, 109, 1, 2, 1038}},
      {dlg::VideotexKeypad, Join(Range(701, 9), {710})},
      {dlg::MacroBar, Join(Range(401, 10), {400, 411})},
      {dlg::MacroDefinitions,
       Join(Join(Range(401, 10), Range(421, 10)), {400, 1, 2, 450, 451, 1038})},
      {dlg::Minitel1bDialing, {150, 151, 152, 153, 1, 2, 1038}},
      {dlg::ModemCommands, Join(Range(130, 9), {111, 1, 2, 1038})},
      {dlg::Password, {301, 1, 2}},
      {dlg::StopCapture, {1, 2}},
      {dlg::MacroProgress, {301, 2}},
      {dlg::Replay, {2, 150}},
      {dlg::TextSending, {2}},
      {dlg::ReceiveProgress, {301, 303, 304, 305, 306, 2, 1}},
      {dlg::SendProgress, {301, 303, 304, 305, 306, 2, 1}},
      {dlg::WorkDir, Join(file_chooser, {1, 2, 1038})},
      {dlg::UnixKeypad, Join(Range(711, 18), {729})},
      {dlg::TextSendParameters,
       Join(Join(Range(211, 7), Join(Range(220, 9), Range(230, 10))), {201, 202, 1, 2, 1038})},
      {dlg::Ite,
       {502, 701, 707, 706, 711, 305, 303, 302, 703, 501, 504, 705, 704, 702, 710, 708, 110}},
      {dlg::IteLarge,
       {502, 701, 707, 706, 711, 305, 303, 302, 703, 501, 504, 705, 704, 702, 710, 708, 110}},
      {dlg::IteDescription, {705, 709, 351, 350, 202, 1}},
      {dlg::IteContents, {705, 709, 202, 2}},
      {dlg::Telelist, {504, 705, 115, 117, 106, 702, 1, 303, 305}},
      {dlg::PhotoReception, {303, 2}},
      {dlg::FileToSend, Join(file_chooser, {1, 2, 112, 1038})},
      {dlg::KermitParameters, Join(Range(800, 20), {1, 2, 1038})},
  };
  for (const auto& [id, ids] : cases) {
    const res::Dialog* d = lib().FindDialog(id);
    ASSERT_NE(d, nullptr) << id;
    EXPECT_EQ(IdsOf(*d), ids) << "dialog " << id;
  }
}

const res::Control* FindControl(const res::Dialog& d, int id) {
  for (uint16_t k = 0; k < d.control_count; ++k)
    if (d.controls[k].id == id) return &d.controls[k];
  return nullptr;
}

const res::Control* FindText(const res::Dialog& d, std::string_view text) {
  for (uint16_t k = 0; k < d.control_count; ++k)
    if (d.controls[k].text && text == d.controls[k].text) return &d.controls[k];
  return nullptr;
}

struct ControlCase {
  int dialog;
  int id;  // ctl::None: found by its text
  Kind kind;
  std::optional<std::string> text;
  uint32_t with = 0;     // styles it must have
  uint32_t without = 0;  // styles it must not have
};

TEST_F(DialogsTest, ControlsHaveTheirKindTextAndState) {
  const uint32_t kCombo = st::ComboDropDown | st::ComboDropList | st::ComboSimple;
  const std::vector<ControlCase> cases = {
      {dlg::About, cmd::Ok, Kind::PushButton, "OK", st::Default},
      {dlg::About, ctl::None, Kind::Label, "Emulateur de terminal"},
      {dlg::About, ctl::None, Kind::Label, "3.1.1"},
      {dlg::About, ctl::about::FreeText, Kind::Label, std::nullopt},
      {dlg::Directory, 104, Kind::ListBox, std::nullopt},
      {dlg::Directory, 105, Kind::Edit, std::nullopt},
      {dlg::Directory, 107, Kind::Label, "N&um\xE9ro \xE0 appeler :"},
      {dlg::Directory, 110, Kind::ComboBox, std::nullopt, st::ComboDropList},
      {dlg::Directory, 103, Kind::ComboBox, std::nullopt, st::ComboDropDown},  // takes a target
      {dlg::Directory, 112, Kind::PushButton, "Param\xE8tres du m&odem ..."},
      {dlg::Directory, 200, Kind::PushButton, "Param\xE8tres d'envoi des fichiers &texte ..."},
      {dlg::Directory, 102, Kind::CheckBox, "&Appeler", 0, st::Checked},
      {dlg::Directory, 116, Kind::CheckBox, "\xC9mulation VT102 / ANSI \xE9ten&due", 0,
       st::Checked},
      {dlg::Directory, 115, Kind::PushButton, "&Enregistrer"},
      {dlg::Directory, 106, Kind::PushButton, "&Supprimer"},
      {dlg::Directory, 1038, Kind::PushButton, "Aide"},
      {dlg::Directory, cmd::Ok, Kind::PushButton, "OK", st::Default},
      {dlg::Directory, ctl::None, Kind::GroupBox, "Param\xE8tres de communication"},
      {dlg::Directory, ctl::None, Kind::Label, "apr\xE8s avoir appel\xE9 le serveur"},
      {dlg::Directory, ctl::None, Kind::Label, "Niveau d'afficha&ge :"},
      {dlg::Parameter, 112, Kind::Label, "Param\xE8tre :"},
      {dlg::Parameter, 301, Kind::Edit, std::nullopt, 0, st::Password},
      {dlg::Password, 301, Kind::Edit, std::nullopt, st::Password},
      {dlg::Password, ctl::None, Kind::Label, "Mot de passe :"},
      {dlg::RecordPages, 1089, Kind::Label, "Enregistrer sous le &format:"},
      {dlg::RecordPages, 1040, Kind::CheckBox, "Lecture &seule"},
      {dlg::RecordPages, 509, Kind::CheckBox, "Envoi Page"},
      {dlg::RecordPages, 514, Kind::CheckBox, "A la demande"},
      {dlg::RecordPages, 1038, Kind::PushButton, "&Aide"},
      {dlg::Fonts, 1089, Kind::Label, "Sty&le de police :"},
      {dlg::Fonts, 1093, Kind::Label, std::nullopt, 0, st::Hidden},
      {dlg::Fonts, 1073, Kind::GroupBox, "Exemple", 0, st::Hidden},
      {dlg::Fonts, 1092, Kind::Label, "AaBbYyZz", st::Hidden},
      {dlg::Fonts, 1088, Kind::Label, "&Font:", st::Hidden},
      {dlg::Fonts, 1136, Kind::ComboBox, std::nullopt, st::Hidden},
      {dlg::Fonts, 1026, Kind::PushButton, "&Apply", st::Hidden},
      {dlg::Fonts, 1072, Kind::GroupBox, "Effects", st::Hidden},
      {dlg::Fonts, 1040, Kind::CheckBox, "Stri&keout", st::Hidden},
      {dlg::Fonts, 1041, Kind::CheckBox, "&Underline", st::Hidden},
      {dlg::Fonts, 1091, Kind::Label, "&Color:", st::Hidden},
      {dlg::Fonts, 1139, Kind::ComboBox, std::nullopt, st::Hidden},
      {dlg::FontSize, 1090, Kind::Label, "&Taille :"},
      {dlg::FontSize, 109, Kind::ComboBox, std::nullopt},
      {dlg::VideotexKeypad, cmd::Repetition, Kind::PushButton, "R\xE9p\xE9tition"},
      {dlg::VideotexKeypad, cmd::ConnexionFin, Kind::PushButton, "Connexion/Fin"},
      {dlg::VideotexKeypad, 710, Kind::Frame, std::nullopt, st::TabStop},
      {dlg::MacroBar, 400, Kind::ScrollBar, std::nullopt, st::Vertical},
      {dlg::MacroBar, 411, Kind::Label, std::nullopt, st::Hidden},
      {dlg::MacroBar, 405, Kind::PushButton, std::nullopt, 0, st::Default},
      {dlg::MacroDefinitions, ctl::None, Kind::Label, "Maj+F&1 :"},
      {dlg::MacroDefinitions, ctl::None, Kind::Label, "Maj+F1&0:"},
      {dlg::MacroDefinitions, 401, Kind::Edit, std::nullopt},
      {dlg::MacroDefinitions, 430, Kind::Edit, std::nullopt},
      {dlg::MacroDefinitions, 450, Kind::ComboBox, std::nullopt},
      {dlg::MacroDefinitions, ctl::None, Kind::GroupBox,
       "&Aide m\xE9moire des touches sp\xE9"
       "ciales"},
      {dlg::MacroDefinitions, ctl::None, Kind::Label,
       "Attente de 1 \xE0 9 secondes : ^w suivi d'un chiffre de 1 \xE0 9.\r"
       "Attente d'une cha\xEEne : ^w\"cha\xEEne\".",
       st::NoPrefix},
      {dlg::Minitel1bDialing, 150, Kind::ScrollBar, std::nullopt, 0, st::Vertical},
      {dlg::Minitel1bDialing, ctl::None, Kind::Label, "&Raccroche :"},
      {dlg::Minitel1bDialing, ctl::None, Kind::Label,
       "&D\xE9"
       "croche :"},
      {dlg::ModemCommands, 136, Kind::CheckBox, "modems &V23"},
      {dlg::ModemCommands, ctl::None, Kind::Label, "Lister les"},
      {dlg::ModemCommands, ctl::None, Kind::Label, "&Init. 5 :"},
      {dlg::ModemCommands, ctl::None, Kind::Label, "&Caract\xE8re de fin  :"},
      {dlg::ModemCommands, ctl::None, Kind::Label, "1/10 de seconde"},
      {dlg::ModemCommands, ctl::None, Kind::GroupBox, "Cha\xEEnes de commande"},
      {dlg::StopCapture, cmd::Ok, Kind::PushButton, "&Continuer", st::Default},
      {dlg::StopCapture, cmd::Cancel, Kind::PushButton, "&Arr\xEAter"},
      {dlg::MacroProgress, 301, Kind::Label, std::nullopt},
      {dlg::Replay, 150, Kind::ScrollBar, std::nullopt, 0, st::Vertical},
      {dlg::TextSending, cmd::Cancel, Kind::PushButton, "Arr\xEAter"},
      {dlg::ReceiveProgress, cmd::Ok, Kind::PushButton, std::nullopt, st::Hidden | st::Default},
      {dlg::ReceiveProgress, ctl::None, Kind::Label, "Pourcentage re\xE7u :"},
      {dlg::ReceiveProgress, ctl::None, Kind::Label, "Nombre d'octets re\xE7us : "},
      {dlg::SendProgress, cmd::Ok, Kind::PushButton, std::nullopt, st::Hidden | st::Default},
      {dlg::SendProgress, ctl::None, Kind::Label, "Nombre d'octets envoy\xE9s : "},
      {dlg::SendProgress, cmd::Cancel, Kind::PushButton, "Annuler", 0, st::Default | st::Hidden},
      {dlg::WorkDir, 1121, Kind::ListBox, std::nullopt, 0, st::Hidden},
      {dlg::WorkDir, 1091, Kind::Label, "&Lecteurs:", 0, st::Hidden},
      {dlg::WorkDir, 1137, Kind::ComboBox, std::nullopt, 0, st::Hidden},
      {dlg::WorkDir, 1040, Kind::CheckBox, "Lecture &seule", 0, st::Hidden},
      {dlg::WorkDir, 1152, Kind::Edit, std::nullopt, st::Hidden},
      {dlg::WorkDir, 1120, Kind::ListBox, std::nullopt, st::Hidden},
      {dlg::WorkDir, 1136, Kind::ComboBox, std::nullopt, st::Hidden},
      {dlg::UnixKeypad, cmd::VtClearScreen, Kind::PushButton, "Clr Scr"},
      {dlg::UnixKeypad, cmd::VtBackspace, Kind::PushButton, "Bck Sp"},
      {dlg::UnixKeypad, cmd::VtBreak, Kind::PushButton, "BREAK"},
      {dlg::UnixKeypad, cmd::VtUp, Kind::PushButton, "\xAD"},
      {dlg::UnixKeypad, cmd::VtLeft, Kind::PushButton, "\xAC"},
      {dlg::UnixKeypad, cmd::VtRight, Kind::PushButton, "\xAE"},
      {dlg::UnixKeypad, cmd::VtDown, Kind::PushButton, "\xAF"},
      {dlg::TextSendParameters, 201, Kind::ComboBox, std::nullopt, st::ComboDropDown},
      {dlg::TextSendParameters, 239, Kind::ComboBox, std::nullopt, st::ComboDropDown},
      {dlg::TextSendParameters, 228, Kind::ComboBox, std::nullopt, st::ComboDropDown},
      {dlg::TextSendParameters, 202, Kind::CheckBox,
       "&D\xE9"
       "couper les lignes"},
      {dlg::TextSendParameters, 212, Kind::RadioButton, "D\xE9placement du curseur", st::Group},
      {dlg::TextSendParameters, 230, Kind::RadioButton, "Pas de d\xE9tection", st::Group},
      {dlg::TextSendParameters, 231, Kind::RadioButton, "Pas de d\xE9placement du curseur", 0,
       st::Group},
      {dlg::TextSendParameters, 220, Kind::RadioButton, "Pas de d\xE9tection", st::Group},
      {dlg::TextSendParameters, 233, Kind::RadioButton, "Cha\xEEne :"},
      {dlg::TextSendParameters, 214, Kind::RadioButton, "Attendre :"},
      {dlg::TextSendParameters, 236, Kind::Edit, std::nullopt, 0, st::Number},
      {dlg::TextSendParameters, 238, Kind::Edit, std::nullopt, st::Number},
      {dlg::TextSendParameters, ctl::None, Kind::GroupBox, "A&ttente en fin de ligne"},
      {dlg::TextSendParameters, ctl::None, Kind::Label, "1/10 s."},
      {dlg::Ite, 701, Kind::ListBox, std::nullopt, st::OwnerDraw | st::MultiColumn},
      {dlg::Ite, 705, Kind::PushButton, "&Contenu", st::Default},
      {dlg::Ite, 704, Kind::PushButton, "&Contenu", st::Hidden},
      {dlg::Ite, 702, Kind::PushButton, "&Transf\xE9rer", st::Hidden},
      {dlg::Ite, 710, Kind::PushButton, "T\xE9l\xE9&liste"},
      {dlg::Ite, 708, Kind::PushButton, "Co&mmentaires"},
      {dlg::Ite, 110, Kind::PushButton, "&R\xE9pertoire..."},
      {dlg::Ite, 707, Kind::RadioButton, "Par &nom", st::Group},
      {dlg::Ite, 711, Kind::RadioButton, "Par ta&ille"},
      {dlg::Ite, 703, Kind::Label, "/.."},
      {dlg::Ite, 501, Kind::Label, "<REP>"},
      {dlg::Ite, 305, Kind::Label, "Transfert"},
      {dlg::Ite, 303, Kind::Frame, std::nullopt, st::OwnerDraw},
      {dlg::IteLarge, 701, Kind::ListBox, std::nullopt, st::OwnerDraw | st::MultiColumn},
      {dlg::IteLarge, 704, Kind::PushButton, "&Contenu", st::Hidden},
      {dlg::IteDescription, 705, Kind::Edit, std::nullopt,
       st::ReadOnly | st::Multiline | st::FixedFont},
      {dlg::IteDescription, 351, Kind::PushButton, "&Suivant"},
      {dlg::IteDescription, 350, Kind::PushButton,
       "&Pr\xE9"
       "c\xE9"
       "dent"},
      {dlg::IteDescription, 202, Kind::PushButton, "Tout &copier"},
      {dlg::IteDescription, 1, Kind::PushButton, "&Fermer"},
      {dlg::IteContents, 705, Kind::Edit, std::nullopt, st::ReadOnly | st::Multiline},
      {dlg::IteContents, 709, Kind::PushButton, "&T\xE9l\xE9liste"},
      {dlg::IteContents, 2, Kind::PushButton, "&Fermer"},
      {dlg::Telelist, 705, Kind::ListBox, std::nullopt, st::MultipleSel},
      {dlg::Telelist, 117, Kind::PushButton, "&Charger"},
      {dlg::Telelist, ctl::None, Kind::Label, "Taille totale de la t\xE9l\xE9liste :"},
      {dlg::PhotoReception, 303, Kind::Label, "0"},
      {dlg::PhotoReception, ctl::None, Kind::Label, "octets"},
      {dlg::FileToSend, 112, Kind::PushButton, "&Param\xE8tres..."},
      {dlg::FileToSend, 1152, Kind::Edit, std::nullopt, 0, st::Hidden},
      {dlg::KermitParameters, 800, Kind::ComboBox, std::nullopt, st::ComboDropList},
      {dlg::KermitParameters, 819, Kind::ComboBox, std::nullopt, st::ComboDropList},
      {dlg::KermitParameters, ctl::None, Kind::Label, "Check- sum"},
      {dlg::KermitParameters, ctl::None, Kind::Label,
       "Pr\xE9"
       "fixe r\xE9p\xE9t."},
      {dlg::KermitParameters, ctl::None, Kind::Label,
       "&R\xE9"
       "ception :"},
  };
  for (const ControlCase& c : cases) {
    const res::Dialog* d = lib().FindDialog(c.dialog);
    ASSERT_NE(d, nullptr) << c.dialog;
    const res::Control* k = c.id != ctl::None ? FindControl(*d, c.id) : FindText(*d, *c.text);
    const std::string what = "dialog " + std::to_string(c.dialog) + " control " +
                             (c.id != ctl::None ? std::to_string(c.id) : *c.text);
    ASSERT_NE(k, nullptr) << what;
    EXPECT_EQ(k->kind, c.kind) << what;
    if (c.text) {
      EXPECT_EQ(std::string(k->text ? k->text : ""), *c.text) << what;
    }
    EXPECT_EQ(k->style & c.with, c.with) << what;
    EXPECT_EQ(k->style & c.without, 0u) << what;
    if (k->kind == Kind::ComboBox) {
      const uint32_t form = k->style & kCombo;
      EXPECT_TRUE(form == st::ComboDropDown || form == st::ComboDropList || form == st::ComboSimple)
          << what << ": one combo form";
    }
  }
}

TEST_F(DialogsTest, OnlyTheAboutBoxShowsIconsAndThoseIconsExist) {
  for (uint16_t i = 0; i < lib().table().dialog_count; ++i) {
    const res::Dialog& d = *lib().table().dialogs[i];
    int icons = 0;
    for (uint16_t k = 0; k < d.control_count; ++k) {
      if (d.controls[k].kind != Kind::Icon) continue;
      ++icons;
      EXPECT_NE(lib().LoadIcon(d.controls[k].icon), nullptr) << d.id;
    }
    EXPECT_EQ(icons, d.id == dlg::About ? 4 : 0) << d.id;
  }
}

// The rectangle a control covers when shown: a combo box without its list.
struct Box {
  int x0, y0, x1, y1;
  bool Contains(const Box& o) const { return x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1; }
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box BoxOf(const res::Control& c) {
  const int cy = c.kind == Kind::ComboBox && !(c.style & st::ComboSimple) ? 12 : c.cy;
  return {c.x, c.y, c.x + c.cx, c.y + cy};
}

bool IsContainer(const res::Control& c) {
  return c.kind == Kind::GroupBox || c.kind == Kind::Frame;
}

TEST_F(DialogsTest, ShownControlsFitTheDialogAndDoNotOverlap) {
  for (uint16_t i = 0; i < lib().table().dialog_count; ++i) {
    const res::Dialog& d = *lib().table().dialogs[i];
    const Box client{0, 0, d.cx, d.cy};
    std::vector<const res::Control*> shown;
    for (uint16_t k = 0; k < d.control_count; ++k)
      if (!(d.controls[k].style & st::Hidden)) shown.push_back(&d.controls[k]);
    for (size_t a = 0; a < shown.size(); ++a) {
      const Box ba = BoxOf(*shown[a]);
      EXPECT_GT(shown[a]->cx, 0) << "dialog " << d.id << " control " << shown[a]->id;
      EXPECT_GT(shown[a]->cy, 0) << "dialog " << d.id << " control " << shown[a]->id;
      EXPECT_TRUE(client.Contains(ba))
          << "dialog " << d.id << " control " << shown[a]->id << " lies outside the dialog";
      for (size_t b = a + 1; b < shown.size(); ++b) {
        const Box bb = BoxOf(*shown[b]);
        if (!ba.Overlaps(bb)) continue;
        const bool nested = (IsContainer(*shown[a]) && ba.Contains(bb)) ||
                            (IsContainer(*shown[b]) && bb.Contains(ba));
        EXPECT_TRUE(nested) << "dialog " << d.id << ": controls " << shown[a]->id << " ("
                            << (shown[a]->text ? shown[a]->text : "") << ") and " << shown[b]->id
                            << " (" << (shown[b]->text ? shown[b]->text : "") << ") overlap";
      }
    }
  }
}

// Enter must press one button: a dialog with buttons has one default at most.
TEST_F(DialogsTest, AtMostOneDefaultButtonPerDialog) {
  for (uint16_t i = 0; i < lib().table().dialog_count; ++i) {
    const res::Dialog& d = *lib().table().dialogs[i];
    int defaults = 0;
    for (uint16_t k = 0; k < d.control_count; ++k)
      if (d.controls[k].kind == Kind::PushButton && (d.controls[k].style & st::Default)) ++defaults;
    EXPECT_LE(defaults, 1) << "dialog " << d.id;
  }
}

}  // namespace
}  // namespace corvil::testing
