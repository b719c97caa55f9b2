#include "shell/platform/font_chooser.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <cmath>

#include "resources/ids.h"
#include "shell/platform/dialog.h"
#include "shell/platform/dialog_impl.h"
#include "shell/platform/file_chooser.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/qt_text.h"
#include "shell/platform/registered_messages.h"
#include "shell/platform/resource_library.h"

namespace corvil::platform {
namespace {

namespace fd = ctl::fontdlg;

// The chooser's layout when the library has none of its own.
const res::Control kFallbackControls[] = {
    {fd::FaceLabel, res::Kind::Label, 0, "&Police :", 7, 7, 110, 8, 0},
    {fd::Face, res::Kind::ComboBox, res::style::TabStop | res::style::ComboDropList, nullptr, 7, 17,
     110, 68, 0},
    {fd::StyleLabel, res::Kind::Label, 0, "Sty&le :", 123, 7, 60, 8, 0},
    {fd::Style, res::Kind::ComboBox, res::style::TabStop | res::style::ComboDropList, nullptr, 123,
     17, 60, 68, 0},
    {fd::SizeLabel, res::Kind::Label, 0, "&Taille :", 189, 7, 40, 8, 0},
    {fd::Size, res::Kind::ComboBox, res::style::TabStop | res::style::ComboDropDown, nullptr, 189,
     17, 40, 68, 0},
    {fd::Sample, res::Kind::Label,
     res::style::AlignCenter | res::style::NoPrefix | res::style::Sunken, "AaBbYyZz", 7, 40, 222,
     30, 0},
    {cmd::Ok, res::Kind::PushButton, res::style::TabStop | res::style::Default, "OK", 125, 78, 50,
     14, 0},
    {cmd::Cancel, res::Kind::PushButton, res::style::TabStop, "Annuler", 179, 78, 50, 14, 0},
};
const res::Dialog kFallback = {0,
                               "Polices",
                               "Helv",
                               8,
                               30,
                               30,
                               236,
                               98,
                               res::dialogflag::Caption | res::dialogflag::SystemMenu,
                               kFallbackControls,
                               static_cast<uint16_t>(std::size(kFallbackControls))};

// The style names of the platform's chooser; index = italic + 2 * bold.
const char* const kStyles[] = {"Normal", "Italique", "Gras", "Gras italique"};

double Dpi() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->logicalDotsPerInchY() : 96.0;
}

int PointsOf(const FontSpec& f) {
  if (f.height > 0) return std::max(1, static_cast<int>(std::lround(f.height * 72.0 / Dpi())));
  return f.points > 0 ? f.points : 10;
}

struct State {
  FontChooser* chooser;
  Hwnd owner;
};

FontSpec Chosen(Hwnd dlg, const FontSpec& before) {
  FontSpec f = before;
  const std::string face = GetDlgItemText(dlg, fd::Face);
  if (!face.empty()) f.face = face;
  const int style = std::max(0, ListGetCurSel(dlg, fd::Style));
  f.italic = style & 1;
  f.weight = (style & 2) ? 700 : 400;
  long points = 0;
  if (GetDlgItemInt(dlg, fd::Size, &points) && points > 0 && points < 1000) {
    f.points = static_cast<int>(points);
    f.height = static_cast<int>(std::lround(points * Dpi() / 72.0));
  }
  return f;
}

void ShowSample(Hwnd dlg, const FontSpec& f) {
  auto* d = detail::FindAs<detail::DialogWindow>(dlg);
  detail::ControlRec* sample = d ? d->Control(fd::Sample) : nullptr;
  if (sample == nullptr) return;
  QFont q(FromAnsi(f.face));
  q.setPixelSize(std::max(1, f.height));
  q.setWeight(f.weight >= 600 ? QFont::Bold : QFont::Normal);
  q.setItalic(f.italic);
  sample->widget->setFont(q);
}

void Fill(Hwnd dlg, FontChooser& c) {
  std::vector<std::string> faces;
  for (const std::string& face : FixedPitchFaces()) {
    if (!c.faces.empty()) {
      bool wanted = false;
      for (const std::string& w : c.faces)
        wanted = wanted || FromAnsi(w).compare(FromAnsi(face), Qt::CaseInsensitive) == 0;
      if (!wanted) continue;
    }
    faces.push_back(face);
  }
  bool present = false;
  for (const std::string& f : faces)
    present = present || FromAnsi(f).compare(FromAnsi(c.font.face), Qt::CaseInsensitive) == 0;
  if (!present && !c.font.face.empty()) faces.insert(faces.begin(), c.font.face);
  for (const std::string& f : faces) ListInsertString(dlg, fd::Face, -1, f);
  ListSetCurSel(dlg, fd::Face, std::max(0, ListFindStringExact(dlg, fd::Face, -1, c.font.face)));
  for (const char* s : kStyles) ListInsertString(dlg, fd::Style, -1, s);
  ListSetCurSel(dlg, fd::Style, (c.font.italic ? 1 : 0) + (c.font.weight >= 600 ? 2 : 0));
  for (int size : QFontDatabase::standardSizes())
    ListInsertString(dlg, fd::Size, -1, std::to_string(size));
  SetDlgItemInt(dlg, fd::Size, PointsOf(c.font));
  ShowSample(dlg, Chosen(dlg, c.font));
}

}  // namespace

std::vector<std::string> FixedPitchFaces() {
  std::vector<std::string> out;
  for (const QString& family : QFontDatabase::families())
    if (QFontDatabase::isFixedPitch(family) && !QFontDatabase::isPrivateFamily(family))
      out.push_back(ToAnsi(family));
  return out;
}

bool RunFontChooser(FontChooser& c) {
  const res::Dialog* t = c.library ? c.library->FindDialog(dlg::Fonts) : nullptr;
  if (t == nullptr) t = &kFallback;
  FontSpec result = c.font;
  const Hwnd owner = c.owner;
  const int r = DialogBoxIndirect(
      *t, owner,
      [&](Hwnd dlg, uint16_t m, uint16_t wp, uint32_t lp) -> LResult {
        if (m == wm::InitDialog) {
          Fill(dlg, c);
          return 1;
        }
        if (m != wm::Command) return 0;
        const uint16_t code = HighWord(lp);
        switch (wp) {
          case cmd::Ok:
            result = Chosen(dlg, c.font);
            EndDialog(dlg, cmd::Ok);
            return 1;
          case cmd::Cancel:
            EndDialog(dlg, cmd::Cancel);
            return 1;
          case cmd::Help:
            if (owner != 0) SendMessage(owner, RegisterWindowMessage(kHelpMessageName), dlg, 0);
            return 1;
          case fd::Face:
          case fd::Style:
          case fd::Size:
            if (code == notify::SelChange || code == notify::EditChange)
              ShowSample(dlg, Chosen(dlg, c.font));
            return 1;
          default:
            return 0;
        }
      },
      0, c.library);
  if (r != cmd::Ok) return false;
  c.font = result;
  return true;
}

}  // namespace corvil::platform
