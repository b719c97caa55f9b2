// The ITE download interface: the browser (two sizes), the description and
// contents windows and the download list.
#include <array>

#include "resources/builders.h"
#include "resources/definitions.h"

namespace corvil::res {
namespace {

using namespace build;
namespace it = ctl::ite;
constexpr uint32_t H = style::Hidden;

// The browser's controls for a list of the given size; everything else is
// placed around it: the sort group and the buttons at its right, the
// information bar and the transfer progress below.
struct IteLayout {
  int width, list_width, list_height, button_width;
};

constexpr std::array<Control, 18> IteControls(const IteLayout& l) {
  const int right = 7 + l.list_width + 6;
  const int info = 16 + l.list_height + 4;
  const int progress = info + 14;
  const int bar_width = l.list_width - 36;
  const int b = l.button_width;
  return {
      Static(it::Title, nullptr, 7, 5, l.width - 14, 8, style::NoPrefix),
      List(it::Files, 7, 16, l.list_width, l.list_height,
           style::OwnerDraw | style::MultiColumn | style::HScroll),
      GroupBox(ctl::None, "Tri", right, 14, b, 46),
      Radio(it::ByName, "Par &nom", right + 5, 26, b - 8, 10, style::Group | style::TabStop),
      Radio(it::ByDate, "Par &date", right + 5, 37, b - 8, 10),
      Radio(it::BySize, "Par ta&ille", right + 5, 48, b - 8, 10),
      DefButton(it::Open, "&Contenu", right, 64, b, 14),
      Button(it::Contents, "&Contenu", right, 81, b, 14, H),
      Button(it::Transfer, "&Transférer"_ansi, right, 98, b, 14, H),
      Button(it::AddToList, "Télé&liste"_ansi, right, 115, b, 14),
      Button(it::Comments, "Co&mmentaires", right, 132, b, 14),
      Button(cmd::WorkDir, "&Répertoire..."_ansi, right, 149, b, 14),
      Static(it::ItemName, "/..", 7, info, 70, 8, style::NoPrefix),
      Static(it::KindOrSize, "<REP>", 80, info, 44, 8, style::NoPrefix | style::AlignRight),
      Static(it::Date, nullptr, 130, info, l.list_width - 123, 8, style::NoPrefix),
      Static(it::ProgressLabel, "Transfert", 7, progress + 3, 34, 8, H),
      Frame(it::ProgressFrame, 43, progress, bar_width, 14, H | style::Sunken),
      Frame(it::ProgressBar, 44, progress + 1, bar_width - 2, 12, H | style::OwnerDraw),
  };
}

constexpr auto kIte = IteControls({253, 180, 140, 56});
constexpr auto kIteLarge = IteControls({284, 210, 180, 56});

namespace tx = ctl::itetext;
constexpr uint32_t kText =
    style::ReadOnly | style::Multiline | style::VScroll | style::FixedFont | style::TabStop;

constexpr Control kDescription[] = {
    Make(tx::Text, Kind::Edit, kText, nullptr, 7, 7, 234, 110),
    Button(tx::AddToList, "&Téléliste"_ansi, 7, 124, 44, 14),
    Button(tx::Previous, "&Précédent"_ansi, 54, 124, 44, 14),
    Button(tx::Next, "&Suivant", 101, 124, 44, 14),
    Button(cmd::CopyAll, "Tout &copier", 148, 124, 44, 14),
    DefButton(cmd::Ok, "&Fermer", 195, 124, 46, 14),
};

constexpr Control kContents[] = {
    Make(tx::Text, Kind::Edit, kText, nullptr, 7, 7, 270, 186),
    Button(tx::AddToList, "&Téléliste"_ansi, 7, 200, 50, 14),
    Button(cmd::CopyAll, "Tout &copier", 61, 200, 50, 14),
    DefButton(cmd::Cancel, "&Fermer", 227, 200, 50, 14),
};

namespace tl = ctl::telelist;
constexpr Control kTelelist[] = {
    Static(tl::Current, nullptr, 7, 5, 150, 8, style::NoPrefix),
    List(tl::Items, 7, 16, 150, 112, style::MultipleSel),
    Button(tl::Save, "&Sauver", 163, 16, 48, 14),
    Button(tl::Load, "&Charger", 163, 33, 48, 14),
    Button(tl::Remove, "&Effacer", 163, 50, 48, 14),
    Button(tl::Transfer, "&Transférer"_ansi, 163, 74, 48, 14),
    DefButton(cmd::Ok, "&Fermer", 163, 114, 48, 14),
    Label("Taille des fichiers choisis :", 7, 135, 90, 8),
    Static(tl::SelectedSize, nullptr, 99, 135, 50, 8, style::AlignRight),
    Label("octets", 152, 135, 30, 8),
    Label("Taille totale de la téléliste :"_ansi, 7, 148, 90, 8),
    Static(tl::TotalSize, nullptr, 99, 148, 50, 8, style::AlignRight),
    Label("octets", 152, 148, 30, 8),
};

constexpr const char* kIteCaption = "Corvil - Interface de Téléchargement Evoluée"_ansi.bytes;
constexpr uint32_t kIteFlags = kDialog | dialogflag::MinimizeBox;

}  // namespace

const Dialog kIteDialog =
    MakeDialog(dlg::Ite, Text::Converted(kIteCaption), 6, 10, 10, 253, 202, kIteFlags, kIte);
const Dialog kIteLargeDialog = MakeDialog(dlg::IteLarge, Text::Converted(kIteCaption), 8, 10, 10,
                                          284, 239, kIteFlags, kIteLarge);
const Dialog kIteDescriptionDialog =
    MakeDialog(dlg::IteDescription, "Description de ", 8, 30, 30, 248, 145, kDialog, kDescription);
const Dialog kIteContentsDialog =
    MakeDialog(dlg::IteContents, "Contenu de ", 8, 30, 30, 284, 222, kDialog, kContents);
const Dialog kTelelistDialog =
    MakeDialog(dlg::Telelist, "Corvil - Téléliste"_ansi, 8, 40, 40, 218, 166, kDialog, kTelelist);

}  // namespace corvil::res
