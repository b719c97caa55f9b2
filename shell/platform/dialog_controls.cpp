// Access to a dialog's controls by identifier: texts, numbers, buttons,
// states, focus, fonts and scroll bars.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "shell/platform/dialog.h"
#include "shell/platform/dialog_impl.h"
#include "shell/platform/qt_text.h"

namespace corvil::platform {
namespace {

using detail::ControlRec;
using detail::DialogWindow;

std::pair<DialogWindow*, ControlRec*> Get(Hwnd dialog, int id) {
  auto* d = detail::FindAs<DialogWindow>(dialog);
  return {d, d ? d->Control(id) : nullptr};
}

QString EditText(std::string_view text, bool multiline) {
  QString t = FromAnsi(text);
  if (multiline) {
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
  }
  return t;
}

}  // namespace

bool HasDlgItem(Hwnd dialog, int id) { return Get(dialog, id).second != nullptr; }

bool SetDlgItemText(Hwnd dialog, int id, std::string_view text) {
  auto [d, c] = Get(dialog, id);
  if (c == nullptr) return false;
  QWidget* w = c->widget;
  switch (c->kind) {
    case res::Kind::Edit:
      if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        c->quiet = true;  // a multi-line edit tells only of the user's changes
        e->setPlainText(EditText(text, true));
        c->quiet = false;
      } else {
        static_cast<QLineEdit*>(w)->setText(EditText(text, false));
      }
      return true;
    case res::Kind::ComboBox: {
      auto* combo = static_cast<QComboBox*>(w);
      if (combo->isEditable()) {
        combo->lineEdit()->setText(FromAnsi(text));
        return true;
      }
      const int i = combo->findText(FromAnsi(text), Qt::MatchFixedString);
      if (i < 0) return false;
      combo->setCurrentIndex(i);
      return true;
    }
    case res::Kind::ListBox:
    case res::Kind::ScrollBar:
      return false;
    default:
      c->text = std::string(text);
      d->ShowText(*c);
      return true;
  }
}

std::string GetDlgItemText(Hwnd dialog, int id) {
  auto [d, c] = Get(dialog, id);
  if (c == nullptr) return {};
  QWidget* w = c->widget;
  switch (c->kind) {
    case res::Kind::Edit:
      if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        QString t = e->toPlainText();
        t.replace(u'\n', QStringLiteral("\r\n"));
        return ToAnsi(t);
      }
      return ToAnsi(static_cast<QLineEdit*>(w)->text());
    case res::Kind::ComboBox:
      return ToAnsi(static_cast<QComboBox*>(w)->currentText());
    case res::Kind::ListBox:
    case res::Kind::ScrollBar:
      return {};
    default:
      return c->text;
  }
}

bool SetDlgItemInt(Hwnd dialog, int id, long value) {
  return SetDlgItemText(dialog, id, std::to_string(value));
}

bool GetDlgItemInt(Hwnd dialog, int id, long* value) {
  if (!HasDlgItem(dialog, id)) return false;
  const std::string t = GetDlgItemText(dialog, id);
  size_t i = 0, end = t.size();
  while (i < end && t[i] == ' ') ++i;
  while (end > i && t[end - 1] == ' ') --end;
  bool negative = false;
  if (i < end && t[i] == '-') {
    negative = true;
    ++i;
  }
  if (i == end) return false;
  long v = 0;
  for (; i < end; ++i) {
    if (t[i] < '0' || t[i] > '9' || v > 214748364L) return false;
    v = v * 10 + (t[i] - '0');
  }
  if (value) *value = negative ? -v : v;
  return true;
}

bool CheckDlgButton(Hwnd dialog, int id, int state) {
  auto [d, c] = Get(dialog, id);
  if (c == nullptr) return false;
  if (auto* box = qobject_cast<QCheckBox*>(c->widget.data())) {
    if (state == 2) box->setTristate(true);
    box->setCheckState(state == 2 ? Qt::PartiallyChecked : state ? Qt::Checked : Qt::Unchecked);
    return true;
  }
  if (c->kind != res::Kind::RadioButton) return false;
  static_cast<QAbstractButton*>(c->widget.data())->setChecked(state != 0);
  return true;
}

int IsDlgButtonChecked(Hwnd dialog, int id) {
  auto [d, c] = Get(dialog, id);
  if (c == nullptr) return 0;
  if (auto* box = qobject_cast<QCheckBox*>(c->widget.data()))
    return box->checkState() == Qt::PartiallyChecked ? 2 : box->isChecked() ? 1 : 0;
  if (c->kind == res::Kind::RadioButton)
    return static_cast<QAbstractButton*>(c->widget.data())->isChecked() ? 1 : 0;
  return 0;
}

bool CheckRadioButton(Hwnd dialog, int first, int last, int check) {
  auto* d = detail::FindAs<DialogWindow>(dialog);
  if (d == nullptr) return false;
  for (ControlRec& c : d->controls)
    if (c.id >= first && c.id <= last &&
        (c.kind == res::Kind::RadioButton || c.kind == res::Kind::CheckBox) && c.widget)
      static_cast<QAbstractButton*>(c.widget.data())->setChecked(c.id == check);
  return true;
}

bool EnableDlgItem(Hwnd dialog, int id, bool enable) {
  auto [d, c] = Get(dialog, id);
  if (c == nullptr) return false;
  c->widget->setEnabled(enable);
  return true;
}

bool IsDlgItemEnabled(Hwnd dialog, int id) {
  auto [d, c] = Get(dialog, id);
  return c && c->widget->isEnabled();
}

bool ShowDlgItem(Hwnd dialog, int id, bool show) {
  auto [d, c] = Get(dialog, id);
  if (c == nullptr) return false;
  c->widget->setVisible(show);
  return true;
}

bool IsDlgItemVisible(Hwnd dialog, int id) {
  auto [d, c] = Get(dialog, id);
  return c && !c->widget->isHidden();
}

bool SetDlgItemFocus(Hwnd dialog, int id) {
  auto [d, c] = Get(dialog, id);
  if (c == nullptr) return false;
  d->frame->activateWindow();
  c->widget->setFocus(Qt::OtherFocusReason);
  return true;
}

int GetDlgFocusId(Hwnd dialog) {
  auto* d = detail::FindAs<DialogWindow>(dialog);
  if (d == nullptr) return 0;
  for (ControlRec& c : d->controls)
    if (c.widget && (c.widget->hasFocus() || c.widget->isAncestorOf(QApplication::focusWidget())))
      return c.id;
  return 0;
}

bool LimitDlgItemText(Hwnd dialog, int id, int chars) {
  auto [d, c] = Get(dialog, id);
  if (c == nullptr) return false;
  const int n = chars > 0 ? chars : 32767;
  if (auto* e = qobject_cast<QLineEdit*>(c->widget.data())) {
    e->setMaxLength(n);
    return true;
  }
  if (auto* combo = qobject_cast<QComboBox*>(c->widget.data()); combo && combo->lineEdit()) {
    combo->lineEdit()->setMaxLength(n);
    return true;
  }
  return false;
}

bool SetDlgItemFont(Hwnd dialog, int id, const FontSpec& font) {
  auto [d, c] = Get(dialog, id);
  if (c == nullptr) return false;
  QFont f = c->widget->font();
  const QString face = FromAnsi(font.face);
  c->symbol = face.compare(QStringLiteral("Symbol"), Qt::CaseInsensitive) == 0;
  if (!face.isEmpty() && !c->symbol) f.setFamily(face);  // the Symbol codes are shown as Unicode
  if (font.height > 0)
    f.setPixelSize(font.height);
  else if (font.points > 0)
    f.setPointSize(font.points);
  f.setWeight(font.weight >= 600 ? QFont::Bold : QFont::Normal);
  f.setItalic(font.italic);
  c->widget->setFont(f);
  d->ShowText(*c);
  return true;
}

int GetDefaultButton(Hwnd dialog) {
  auto* d = detail::FindAs<DialogWindow>(dialog);
  return d ? d->defaultId : 0;
}

bool SetScrollRange(Hwnd dialog, int id, int minimum, int maximum) {
  auto [d, c] = Get(dialog, id);
  auto* bar = c ? qobject_cast<QScrollBar*>(c->widget.data()) : nullptr;
  if (bar == nullptr || maximum < minimum) return false;
  c->scrollMin = minimum;
  c->scrollMax = maximum;
  c->scrollPos = std::clamp(c->scrollPos, minimum, maximum);
  bar->setRange(minimum, maximum);
  bar->setValue(c->scrollPos);
  return true;
}

bool GetScrollRange(Hwnd dialog, int id, int* minimum, int* maximum) {
  auto [d, c] = Get(dialog, id);
  if (c == nullptr || c->kind != res::Kind::ScrollBar) return false;
  if (minimum) *minimum = c->scrollMin;
  if (maximum) *maximum = c->scrollMax;
  return true;
}

int SetScrollPos(Hwnd dialog, int id, int position) {
  auto [d, c] = Get(dialog, id);
  auto* bar = c ? qobject_cast<QScrollBar*>(c->widget.data()) : nullptr;
  if (bar == nullptr) return 0;
  const int before = c->scrollPos;
  c->scrollPos = std::clamp(position, c->scrollMin, c->scrollMax);
  bar->setValue(c->scrollPos);
  return before;
}

int GetScrollPos(Hwnd dialog, int id) {
  auto [d, c] = Get(dialog, id);
  return c && c->kind == res::Kind::ScrollBar ? c->scrollPos : 0;
}

}  // namespace corvil::platform
