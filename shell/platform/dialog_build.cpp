// Dialog templates made into Qt widgets, one control kind at a time.
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <algorithm>
#include <iterator>

#include "shell/platform/dialog_drawn.h"
#include "shell/platform/dialog_impl.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/qt_text.h"
#include "shell/platform/resource_images.h"
#include "shell/platform/resource_library.h"

namespace corvil::platform::detail {
namespace {

int MulDiv(int a, int b, int c) { return (a * b + c / 2) / c; }

// The Symbol encoding's arrows, signs and Greek letters; other codes as in
// Windows-1252.
char32_t SymbolChar(uint8_t c) {
  static const char32_t kUpper[26] = {0x391, 0x392, 0x3A7, 0x394, 0x395, 0x3A6, 0x393, 0x397, 0x399,
                                      0x3D1, 0x39A, 0x39B, 0x39C, 0x39D, 0x39F, 0x3A0, 0x398, 0x3A1,
                                      0x3A3, 0x3A4, 0x3A5, 0x3C2, 0x3A9, 0x39E, 0x3A8, 0x396};
  static const char32_t kLower[26] = {0x3B1, 0x3B2, 0x3C7, 0x3B4, 0x3B5, 0x3C6, 0x3B3, 0x3B7, 0x3B9,
                                      0x3D5, 0x3BA, 0x3BB, 0x3BC, 0x3BD, 0x3BF, 0x3C0, 0x3B8, 0x3C1,
                                      0x3C3, 0x3C4, 0x3C5, 0x3D6, 0x3C9, 0x3BE, 0x3C8, 0x3B6};
  if (c >= 'A' && c <= 'Z') return kUpper[c - 'A'];
  if (c >= 'a' && c <= 'z') return kLower[c - 'a'];
  switch (c) {
    case 0xAB:
      return 0x2194;
    case 0xAC:
      return 0x2190;
    case 0xAD:
      return 0x2191;
    case 0xAE:
      return 0x2192;
    case 0xAF:
      return 0x2193;
    case 0xB0:
      return 0x00B0;
    case 0xB1:
      return 0x00B1;
    case 0xB4:
      return 0x00D7;
    case 0xB8:
      return 0x00F7;
    case 0xDB:
      return 0x21D4;
    case 0xDC:
      return 0x21D0;
    case 0xDD:
      return 0x21D1;
    case 0xDE:
      return 0x21D2;
    case 0xDF:
      return 0x21D3;
    default:
      return FromAnsi(std::string(1, static_cast<char>(c))).toUcs4().value(0, U'?');
  }
}

bool TakesFocus(res::Kind k) {
  switch (k) {
    case res::Kind::PushButton:
    case res::Kind::CheckBox:
    case res::Kind::RadioButton:
    case res::Kind::Edit:
    case res::Kind::ListBox:
    case res::Kind::ComboBox:
    case res::Kind::ScrollBar:
      return true;
    default:
      return false;
  }
}

bool HasMnemonic(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return true;
    ++i;
  }
  return false;
}

void Scroll(DialogWindow* d, size_t index, uint16_t code, int pos) {
  const ControlRec& r = d->controls[index];
  const uint16_t message = (r.style & res::style::Vertical) ? wm::VScroll : wm::HScroll;
  if (d->hwnd() != 0)
    SendMessage(
        d->hwnd(), message, code,
        MakeLong(static_cast<uint16_t>(static_cast<int16_t>(pos)), static_cast<uint16_t>(r.id)));
}

// One maker for each kind of control: the widget, its settings from the
// template's style, and the notifications it sends the dialog procedure.
namespace s = res::style;

QWidget* MakePushButton(DialogWindow* d, size_t index) {
  const int id = d->controls[index].id;
  auto* b = new QPushButton;
  b->setAutoDefault(false);
  b->setDefault(d->controls[index].style & s::Default);
  QObject::connect(b, &QPushButton::clicked, [d, id] { d->Notify(id, notify::Clicked); });
  return b;
}

QWidget* MakeCheckBox(DialogWindow* d, size_t index) {
  const int id = d->controls[index].id;
  auto* b = new QCheckBox;
  b->setChecked(d->controls[index].style & s::Checked);
  QObject::connect(b, &QCheckBox::clicked, [d, id] { d->Notify(id, notify::Clicked); });
  return b;
}

QWidget* MakeRadioButton(DialogWindow* d, size_t index) {
  auto* b = new QRadioButton;
  b->setAutoExclusive(false);  // the sets are those of the template's groups
  b->setChecked(d->controls[index].style & s::Checked);
  QObject::connect(b, &QRadioButton::clicked, [d, index] {
    ControlRec& self = d->controls[index];
    for (ControlRec& other : d->controls)
      if (other.kind == res::Kind::RadioButton && other.group == self.group && other.widget)
        static_cast<QRadioButton*>(other.widget.data())->setChecked(&other == &self);
    d->Notify(self.id, notify::Clicked);
  });
  return b;
}

QWidget* MakeGroupBox(DialogWindow*, size_t) { return new QGroupBox; }

QWidget* MakeLabel(DialogWindow* d, size_t index) {
  const uint32_t st = d->controls[index].style;
  auto* l = new QLabel;
  l->setWordWrap(true);
  Qt::Alignment a = Qt::AlignTop | Qt::AlignLeft;
  if (st & s::AlignCenter) a = Qt::AlignTop | Qt::AlignHCenter;
  if (st & s::AlignRight) a = Qt::AlignTop | Qt::AlignRight;
  l->setAlignment(a);
  l->setTextFormat(Qt::PlainText);
  if (st & s::Sunken) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return l;
}

QWidget* MakeFrame(DialogWindow* d, size_t index) {
  const uint32_t st = d->controls[index].style;
  if (st & s::OwnerDraw) return MakeBar();
  auto* f = new QFrame;
  f->setFrameStyle((st & s::Sunken) ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
  return f;
}

QWidget* MakeIcon(DialogWindow*, size_t) { return new QLabel; }

QWidget* MakeMultilineEdit(DialogWindow* d, size_t index) {
  const uint32_t st = d->controls[index].style;
  auto* e = new QPlainTextEdit;
  e->setReadOnly(st & s::ReadOnly);
  e->setTabChangesFocus(true);
  e->setLineWrapMode((st & s::HScroll) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  e->setVerticalScrollBarPolicy((st & s::VScroll) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
  QObject::connect(e, &QPlainTextEdit::textChanged, [d, index] {
    if (!d->controls[index].quiet) d->Notify(d->controls[index].id, notify::Change);
  });
  return e;
}

QWidget* MakeEdit(DialogWindow* d, size_t index) {
  const int id = d->controls[index].id;
  const uint32_t st = d->controls[index].style;
  if (st & s::Multiline) return MakeMultilineEdit(d, index);
  auto* e = new QLineEdit;
  e->setReadOnly(st & s::ReadOnly);
  if (st & s::Password) e->setEchoMode(QLineEdit::Password);
  if (st & s::Number)
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
  QObject::connect(e, &QLineEdit::textChanged, [d, id] { d->Notify(id, notify::Change); });
  return e;
}

QWidget* MakeListBox(DialogWindow* d, size_t index) {
  const int id = d->controls[index].id;
  const uint32_t st = d->controls[index].style;
  auto* l = (st & s::OwnerDraw) ? static_cast<QListWidget*>(MakeIconList(d, id)) : new QListWidget;
  l->setSelectionMode((st & s::MultipleSel) ? QAbstractItemView::MultiSelection
                                            : QAbstractItemView::SingleSelection);
  if (st & s::MultiColumn) {
    l->setFlow(QListView::TopToBottom);
    l->setWrapping(true);
  }
  QObject::connect(l, &QListWidget::itemSelectionChanged, [d, index] {
    if (!d->controls[index].quiet) d->Notify(d->controls[index].id, notify::SelChange);
  });
  QObject::connect(l, &QListWidget::itemDoubleClicked,
                   [d, id](QListWidgetItem*) { d->Notify(id, notify::DoubleClick); });
  return l;
}

QWidget* MakeComboBox(DialogWindow* d, size_t index) {
  const int id = d->controls[index].id;
  auto* c = new QComboBox;
  const bool editable = d->controls[index].style & (s::ComboSimple | s::ComboDropDown);
  c->setEditable(editable);
  c->setInsertPolicy(QComboBox::NoInsert);
  QObject::connect(c, &QComboBox::activated, [d, id](int) { d->Notify(id, notify::SelChange); });
  if (editable)
    QObject::connect(c->lineEdit(), &QLineEdit::textEdited,
                     [d, id](const QString&) { d->Notify(id, notify::EditChange); });
  return c;
}

// The scroll bar's actions as the scroll codes the procedure is sent.
struct ScrollAction {
  int action;
  uint16_t code;
};
constexpr ScrollAction kScrollActions[] = {
    {QAbstractSlider::SliderSingleStepAdd, sb::LineDown},
    {QAbstractSlider::SliderSingleStepSub, sb::LineUp},
    {QAbstractSlider::SliderPageStepAdd, sb::PageDown},
    {QAbstractSlider::SliderPageStepSub, sb::PageUp},
    {QAbstractSlider::SliderToMinimum, sb::Top},
    {QAbstractSlider::SliderToMaximum, sb::Bottom},
    {QAbstractSlider::SliderMove, sb::ThumbTrack},
};

QWidget* MakeScrollBar(DialogWindow* d, size_t index) {
  auto* b =
      new QScrollBar((d->controls[index].style & s::Vertical) ? Qt::Vertical : Qt::Horizontal);
  b->setRange(0, 100);
  b->setPageStep(1);
  QObject::connect(b, &QAbstractSlider::actionTriggered, [d, index, b](int action) {
    const auto* a = std::find_if(std::begin(kScrollActions), std::end(kScrollActions),
                                 [action](const ScrollAction& x) { return x.action == action; });
    if (a == std::end(kScrollActions)) return;
    const int pos = b->sliderPosition();
    // The bar moves only when the procedure says so (SetScrollPos).
    if (action != QAbstractSlider::SliderMove) b->setSliderPosition(d->controls[index].scrollPos);
    Scroll(d, index, a->code, pos);
  });
  QObject::connect(b, &QAbstractSlider::sliderReleased, [d, index, b] {
    Scroll(d, index, sb::ThumbPosition, b->sliderPosition());
    Scroll(d, index, sb::EndScroll, 0);
    b->setValue(d->controls[index].scrollPos);
  });
  return b;
}

struct ControlMaker {
  res::Kind kind;
  QWidget* (*make)(DialogWindow* d, size_t index);
};
constexpr ControlMaker kControlMakers[] = {
    {res::Kind::PushButton, MakePushButton},
    {res::Kind::CheckBox, MakeCheckBox},
    {res::Kind::RadioButton, MakeRadioButton},
    {res::Kind::GroupBox, MakeGroupBox},
    {res::Kind::Label, MakeLabel},
    {res::Kind::Frame, MakeFrame},
    {res::Kind::Icon, MakeIcon},
    {res::Kind::Edit, MakeEdit},
    {res::Kind::ListBox, MakeListBox},
    {res::Kind::ComboBox, MakeComboBox},
    {res::Kind::ScrollBar, MakeScrollBar},
};

QWidget* MakeWidget(DialogWindow* d, size_t index) {
  for (const ControlMaker& m : kControlMakers)
    if (m.kind == d->controls[index].kind) return m.make(d, index);
  return new QWidget;
}

}  // namespace

constexpr int kSmallestDialogPoints = 8;

QFont DialogFont(const char* face, int points) {
  const QString name = face ? FromAnsi(face) : QStringLiteral("Helv");
  QFont font;
  // "Helv" is the platform's sans-serif dialog face of old.
  if (name.compare(QStringLiteral("Helv"), Qt::CaseInsensitive) == 0 ||
      name.compare(QStringLiteral("MS Sans Serif"), Qt::CaseInsensitive) == 0)
    font.setFamily(QStringLiteral("Helvetica"));
  else
    font.setFamily(name);
  font.setStyleHint(QFont::SansSerif);
  // The dialog face of old was a bitmap font whose smallest size is 8
  // points: a template that asks for less (the keypads, the ITE window) was
  // laid out and drawn at 8, and its labels are sized for that.
  font.setPointSize(std::max(points, kSmallestDialogPoints));
  return font;
}

QRect DialogUnitsToPixels(const QFont& font, int x, int y, int cx, int cy) {
  const QFontMetrics fm(font);
  const int letters =
      fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  const int avg = std::max(1, (letters / 26 + 1) / 2);
  const int h = std::max(1, fm.height());
  return QRect(MulDiv(x, avg, 4), MulDiv(y, h, 8), MulDiv(cx, avg, 4), MulDiv(cy, h, 8));
}

QString ShownText(const ControlRec& rec, bool withMnemonic) {
  QString t;
  if (rec.symbol) {
    for (char c : rec.text) {
      const char32_t cp = SymbolChar(static_cast<uint8_t>(c));
      t += QString::fromUcs4(&cp, 1);
    }
  } else {
    t = FromAnsi(rec.text);
  }
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(u'\r', u'\n');
  if (rec.kind == res::Kind::Label) {
    if (rec.style & res::style::NoPrefix) return t;  // a label without a buddy shows "&" as it is
    return withMnemonic ? t : StripMnemonic(t);
  }
  return t;
}

void BuildControls(DialogWindow& d, const res::Control* controls, uint16_t count, QWidget* parent,
                   const QFont& font, QPoint origin, const ResourceLibrary* library) {
  const size_t first = d.controls.size();
  int group = d.controls.empty() ? 0 : d.controls.back().group;
  for (uint16_t i = 0; i < count; ++i) {
    const res::Control& c = controls[i];
    ControlRec rec;
    rec.id = c.id;
    rec.kind = c.kind;
    rec.style = c.style;
    if (c.style & res::style::Group) ++group;
    rec.group = group;
    rec.text = c.text ? c.text : "";
    d.controls.push_back(std::move(rec));
  }
  for (size_t i = first; i < d.controls.size(); ++i) {
    const res::Control& c = controls[i - first];
    ControlRec& rec = d.controls[i];
    QWidget* w = MakeWidget(&d, i);
    w->setParent(parent);
    w->setFont(font);
    if (c.kind == res::Kind::Edit && (c.style & res::style::FixedFont)) {
      QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
      fixed.setPointSize(font.pointSize());
      w->setFont(fixed);
    }
    QRect r = DialogUnitsToPixels(font, c.x, c.y, c.cx, c.cy).translated(origin);
    if (c.kind == res::Kind::ComboBox) r.setHeight(w->sizeHint().height());  // cy counts the list
    w->setGeometry(r);
    if (c.kind == res::Kind::Icon && library != nullptr)
      if (const res::Icon* icon = library->LoadIcon(c.icon))
        static_cast<QLabel*>(w)->setPixmap(QPixmap::fromImage(IconImage(*icon)));
    if (TakesFocus(c.kind) || (c.style & res::style::TabStop))
      w->setFocusPolicy((c.style & res::style::TabStop) ? Qt::StrongFocus : Qt::ClickFocus);
    else
      w->setFocusPolicy(Qt::NoFocus);
    if (c.style & res::style::Disabled) w->setEnabled(false);
    if (c.style & res::style::Hidden) w->hide();
    if (c.style & res::style::Default) d.defaultId = c.id;
    rec.widget = w;
  }
  // A label's mnemonic moves the focus to the next control that takes it.
  for (size_t i = first; i < d.controls.size(); ++i) {
    ControlRec& rec = d.controls[i];
    if (rec.kind == res::Kind::Label && !(rec.style & res::style::NoPrefix) &&
        HasMnemonic(rec.text))
      for (size_t j = i + 1; j < d.controls.size(); ++j)
        if (TakesFocus(d.controls[j].kind)) {
          static_cast<QLabel*>(rec.widget.data())->setBuddy(d.controls[j].widget);
          break;
        }
    d.ShowText(rec);
    if (rec.kind == res::Kind::GroupBox) rec.widget->lower();  // a frame behind its controls
  }
}

}  // namespace corvil::platform::detail
