// The font choosers. Dialog 5 is the template of the system font chooser:
// the controls it expects but the program does not use are hidden.
#include "resources/builders.h"
#include "resources/definitions.h"

namespace corvil::res {
namespace {

using namespace build;
namespace fd = ctl::fontdlg;
constexpr uint32_t H = style::Hidden;
constexpr uint32_t kSimple = style::ComboSimple;

constexpr Control kFonts[] = {
    Static(fd::StyleLabel, "Sty&le de police :", 7, 7, 110, 8),
    Make(fd::Style, Kind::ComboBox, style::TabStop | style::VScroll | kSimple, nullptr, 7, 17, 110,
         68),
    Static(fd::SizeLabel, "&Taille :", 123, 7, 43, 8),
    Make(fd::Size, Kind::ComboBox, style::TabStop | style::VScroll | kSimple | style::Sort, nullptr,
         123, 17, 43, 68),
    GroupBox(fd::SampleGroup, "Exemple", 7, 89, 159, 42),
    Static(fd::Sample, "AaBbYyZz", 13, 100, 147, 26,
           style::AlignCenter | style::NoPrefix | style::Sunken),
    DefButton(cmd::Ok, "OK", 7, 136, 50, 14),
    Button(cmd::Cancel, "Annuler", 62, 136, 50, 14),
    Button(cmd::Help, "&Aide", 116, 136, 50, 14),
    // What the system chooser expects; never shown.
    Static(fd::SampleText, "AaBbYyZz", 13, 100, 147, 26, H | style::AlignCenter),
    Static(fd::FaceLabel, "&Font:", 7, 7, 60, 8, H),
    Make(fd::Face, Kind::ComboBox, style::TabStop | kSimple | H, nullptr, 7, 17, 60, 68),
    Button(fd::Apply, "&Apply", 116, 136, 50, 14, H),
    GroupBox(fd::EffectsGroup, "Effects", 7, 89, 70, 42, H),
    Check(fd::Strikeout, "Stri&keout", 13, 100, 58, 10, H),
    Check(fd::Underline, "&Underline", 13, 112, 58, 10, H),
    Static(fd::ColorLabel, "&Color:", 13, 124, 30, 8, H),
    DropList(fd::Color, 45, 122, 30, 60, H),
};

constexpr Control kFontSize[] = {
    Static(fd::SizeLabel, "&Taille :", 7, 7, 50, 8), DropDown(ctl::fontsize::Size, 7, 17, 50, 60),
    DefButton(cmd::Ok, "OK", 63, 6, 45, 14),         Button(cmd::Cancel, "Annuler", 63, 23, 45, 14),
    Button(cmd::Help, "&Aide", 63, 40, 45, 14),
};

}  // namespace

const Dialog kFontsDialog = MakeDialog(dlg::Fonts, "Polices", 8, 30, 30, 173, 155, kDialog, kFonts);
const Dialog kFontSizeDialog =
    MakeDialog(dlg::FontSize, "Polices", 8, 30, 30, 115, 60, kDialog, kFontSize);

}  // namespace corvil::res
