#include "shell/platform/automation_hooks.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QUrl>
#include <cctype>

#include "common/charset.h"
#include "shell/platform/chooser_impl.h"
#include "shell/platform/dialog.h"
#include "shell/platform/dialog_impl.h"
#include "shell/platform/keyboard.h"
#include "shell/platform/main_window_impl.h"
#include "shell/platform/menu.h"
#include "shell/platform/message_box_impl.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/qt_text.h"

namespace corvil::platform::automation {
namespace {

using detail::ControlRec;
using detail::DialogWindow;

ControlRec* Control(Hwnd dialog, int id) {
  auto* d = detail::FindAs<DialogWindow>(dialog);
  return d ? d->Control(id) : nullptr;
}

std::string Quoted(const std::string& utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  return out + '"';
}

const char* KindName(res::Kind k) {
  switch (k) {
    case res::Kind::PushButton:
      return "button";
    case res::Kind::CheckBox:
      return "checkbox";
    case res::Kind::RadioButton:
      return "radio";
    case res::Kind::GroupBox:
      return "group";
    case res::Kind::Label:
      return "label";
    case res::Kind::Frame:
      return "frame";
    case res::Kind::Icon:
      return "icon";
    case res::Kind::Edit:
      return "edit";
    case res::Kind::ListBox:
      return "list";
    case res::Kind::ComboBox:
      return "combo";
    case res::Kind::ScrollBar:
      return "scrollbar";
  }
  return "control";
}

int FindItem(const QStringList& items, const QString& wanted) {
  for (qsizetype i = 0; i < items.size(); ++i)
    if (items[i].compare(wanted, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  for (qsizetype i = 0; i < items.size(); ++i)
    if (items[i].startsWith(wanted, Qt::CaseInsensitive)) return static_cast<int>(i);
  return -1;
}

struct KeyName {
  const char* name;
  uint16_t vk;
  const char* chars;
};

const KeyName kKeys[] = {
    {"Enter", vk::Return, "\r"}, {"Return", vk::Return, "\r"},
    {"Tab", vk::Tab, "\t"},      {"Escape", vk::Escape, "\x1b"},
    {"Esc", vk::Escape, "\x1b"}, {"Backspace", vk::Backspace, "\b"},
    {"Insert", vk::Insert, ""},  {"Delete", vk::Delete, ""},
    {"Home", vk::Home, ""},      {"End", vk::End, ""},
    {"PageUp", vk::PageUp, ""},  {"PageDown", vk::PageDown, ""},
    {"Up", vk::Up, ""},          {"Down", vk::Down, ""},
    {"Left", vk::Left, ""},      {"Right", vk::Right, ""},
    {"Pause", vk::Pause, ""},    {"Space", vk::Space, " "},
};

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

Hwnd FindDialog(int templateId) {
  DialogWindow* best = nullptr;
  for (Hwnd h : detail::AllWindows()) {
    auto* d = detail::FindAs<DialogWindow>(h);
    if (d == nullptr || d->templateId != templateId || d->modal->ended || !d->top() ||
        !d->top()->isVisible())
      continue;
    if (best == nullptr || d->serial() > best->serial()) best = d;
  }
  return best ? best->hwnd() : 0;
}

bool SetText(Hwnd dialog, int id, std::string_view text) {
  ControlRec* c = Control(dialog, id);
  if (c == nullptr) return false;
  const QString t = FromUtf8(text);
  QWidget* w = c->widget;
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->selectAll();
    e->insert(t);
    return true;
  }
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
    e->setPlainText(t);
    return true;
  }
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    if (!combo->isEditable()) return Select(dialog, id, text);
    combo->lineEdit()->selectAll();
    combo->lineEdit()->insert(t);
    return true;
  }
  return SetDlgItemText(dialog, id, charset::Utf8ToCp1252(text));
}

bool Check(Hwnd dialog, int id, bool checked) {
  ControlRec* c = Control(dialog, id);
  auto* b = c ? qobject_cast<QAbstractButton*>(c->widget.data()) : nullptr;
  if (b == nullptr || !b->isCheckable() || !b->isEnabled()) return false;
  if (b->isChecked() == checked) return true;
  if (c->kind == res::Kind::RadioButton && !checked)
    return false;  // a user cannot untick a radio button
  b->click();
  return b->isChecked() == checked;
}

bool Select(Hwnd dialog, int id, std::string_view item) {
  auto* d = detail::FindAs<DialogWindow>(dialog);
  ControlRec* c = d ? d->Control(id) : nullptr;
  if (c == nullptr || !c->widget->isEnabled()) return false;
  const QString wanted = FromUtf8(item);
  if (auto* combo = qobject_cast<QComboBox*>(c->widget.data())) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    const int i = FindItem(items, wanted);
    if (i < 0) return false;
    combo->setCurrentIndex(i);
    d->Notify(id, notify::SelChange);
    return true;
  }
  if (auto* list = qobject_cast<QListWidget*>(c->widget.data())) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    const int i = FindItem(items, wanted);
    if (i < 0) return false;
    c->quiet = true;
    if (list->selectionMode() != QAbstractItemView::MultiSelection) list->clearSelection();
    list->setCurrentRow(i);
    list->item(i)->setSelected(true);
    c->quiet = false;
    d->Notify(id, notify::SelChange);
    return true;
  }
  return false;
}

bool Press(Hwnd dialog, int id) {
  ControlRec* c = Control(dialog, id);
  auto* b = c ? qobject_cast<QAbstractButton*>(c->widget.data()) : nullptr;
  if (b == nullptr || !b->isEnabled()) return false;
  b->click();
  return true;
}

bool Scroll(Hwnd dialog, int id, std::string_view how) {
  ControlRec* c = Control(dialog, id);
  auto* bar = c ? qobject_cast<QScrollBar*>(c->widget.data()) : nullptr;
  if (bar == nullptr || !bar->isEnabled()) return false;
  static const std::pair<std::string_view, QAbstractSlider::SliderAction> kActions[] = {
      {"up", QAbstractSlider::SliderSingleStepSub},
      {"down", QAbstractSlider::SliderSingleStepAdd},
      {"page-up", QAbstractSlider::SliderPageStepSub},
      {"page-down", QAbstractSlider::SliderPageStepAdd},
      {"top", QAbstractSlider::SliderToMinimum},
      {"bottom", QAbstractSlider::SliderToMaximum},
  };
  for (const auto& [name, action] : kActions) {
    if (how != name) continue;
    bar->triggerAction(action);
    return true;
  }
  bool ok = false;
  const int position = QString::fromUtf8(how.data(), static_cast<int>(how.size())).toInt(&ok);
  if (!ok) return false;
  bar->setSliderDown(true);
  bar->setSliderPosition(position);
  bar->setSliderDown(false);  // released: the thumb's position is told
  return true;
}

bool TypeInControl(Hwnd dialog, int id, std::string_view keys) {
  ControlRec* c = Control(dialog, id);
  if (c == nullptr || !c->widget->isEnabled()) return false;
  c->widget->setFocus();
  for (const char ch : keys) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) return false;
    const int key = std::toupper(static_cast<unsigned char>(ch));  // Qt's keys are the capitals
    const QString text(QChar::fromLatin1(ch));
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(c->widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(c->widget, &release);
  }
  return true;
}

std::string DialogItemText(Hwnd dialog, int id) {
  return charset::Cp1252ToUtf8(GetDlgItemText(dialog, id));
}

std::string DumpDialog(Hwnd dialog) {
  auto* d = detail::FindAs<DialogWindow>(dialog);
  if (d == nullptr) return {};
  std::string out;
  for (const ControlRec& c : d->controls) {
    if (!c.widget) continue;
    const int id = c.id;
    std::string text;
    switch (c.kind) {
      case res::Kind::Edit:
        if (auto* e = qobject_cast<QPlainTextEdit*>(c.widget.data()))
          text = ToUtf8(e->toPlainText());
        else if (auto* e = qobject_cast<QLineEdit*>(c.widget.data()))
          text = ToUtf8(e->echoMode() == QLineEdit::Password ? QString(e->text().size(), u'*')
                                                             : e->text());
        break;
      case res::Kind::ComboBox:
        text = ToUtf8(static_cast<QComboBox*>(c.widget.data())->currentText());
        break;
      case res::Kind::ListBox:
      case res::Kind::ScrollBar:
      case res::Kind::Frame:
      case res::Kind::Icon:
        break;
      default:
        text = charset::Cp1252ToUtf8(c.text);
    }
    std::string check = "-";
    if (auto* b = qobject_cast<QAbstractButton*>(c.widget.data()); b && b->isCheckable())
      check = b->isChecked() ? "checked" : "unchecked";
    std::string sel = "-";
    if (auto* combo = qobject_cast<QComboBox*>(c.widget.data())) {
      if (combo->currentIndex() >= 0)
        sel = std::to_string(combo->currentIndex()) + " " + Quoted(ToUtf8(combo->currentText()));
    } else if (auto* list = qobject_cast<QListWidget*>(c.widget.data())) {
      std::string indices, texts;
      for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) {
          indices += (indices.empty() ? "" : ",") + std::to_string(i);
          texts += (texts.empty() ? "" : ",") + Quoted(ToUtf8(list->item(i)->text()));
        }
      if (!indices.empty()) sel = indices + " " + texts;
    } else if (c.kind == res::Kind::ScrollBar) {
      sel = "pos " + std::to_string(c.scrollPos) + " range " + std::to_string(c.scrollMin) + ".." +
            std::to_string(c.scrollMax);
    }
    out += std::to_string(id) + " " + KindName(c.kind) + " " + Quoted(text) + " " +
           (c.widget->isEnabled() ? "enabled" : "disabled") + " " +
           (c.widget->isHidden() ? "hidden" : "visible") + " " + check + " " + sel + "\n";
    // An owner-drawn list shows its items to no one else: one a line.
    if (auto* list = qobject_cast<QListWidget*>(c.widget.data());
        list && (c.style & res::style::OwnerDraw))
      for (int i = 0; i < list->count(); ++i)
        out += std::to_string(id) + " item " + std::to_string(i) + " " +
               Quoted(ToUtf8(list->item(i)->text())) + "\n";
  }
  return out;
}

std::string DumpMenu(Hwnd hwnd) {
  std::string out;
  for (const MenuEntry& e : ListMenu(GetMenu(hwnd))) {
    out += std::string(static_cast<size_t>(e.depth) * 2, ' ');
    if (e.state & mf::Separator) {
      out += "separator\n";
      continue;
    }
    std::string text = e.text;
    if (!text.empty() && text[0] == '\x08') text.erase(0, 1);  // the right-alignment mark
    out += ((e.state & mf::Popup) ? std::string("popup") : std::to_string(e.id)) + " " +
           Quoted(charset::Cp1252ToUtf8(text)) + " " +
           ((e.state & (mf::Grayed | mf::Disabled)) ? "greyed" : "enabled") + " " +
           ((e.state & mf::Checked) ? "checked" : "unchecked") + "\n";
  }
  return out;
}

bool ChooseMenuItem(Hwnd hwnd, uint16_t id) {
  const Hmenu menu = GetMenu(hwnd);
  if (GetMenuState(menu, id, mf::ByCommand) < 0) return false;
  SendMessage(hwnd, wm::InitMenu, menu, 0);
  const int state = GetMenuState(menu, id, mf::ByCommand);
  if (state < 0 || (state & (mf::Grayed | mf::Disabled))) return false;
  return PostMessage(hwnd, wm::Command, id, 0);
}

std::optional<MessageBoxInfo> OpenMessageBox() {
  detail::MessageBoxWindow* box = detail::OpenMessageBox();
  if (box == nullptr) return std::nullopt;
  return box->info;
}

bool AnswerMessageBox(int button) {
  detail::MessageBoxWindow* box = detail::OpenMessageBox();
  return box != nullptr && box->Answer(button);
}

int AnswerNamed(std::string_view word) {
  static const std::pair<const char*, int> kWords[] = {
      {"ok", answer::Ok},       {"cancel", answer::Cancel}, {"abort", answer::Abort},
      {"retry", answer::Retry}, {"ignore", answer::Ignore}, {"yes", answer::Yes},
      {"no", answer::No}};
  for (const auto& [w, a] : kWords)
    if (SameWord(word, w)) return a;
  return 0;
}

bool ChooserOpen() { return detail::OpenChooser() != nullptr; }

bool AnswerChooser(const std::optional<std::string>& path) {
  detail::ChooserWindow* c = detail::OpenChooser();
  return c != nullptr && c->Answer(path);
}

std::string ChooserDirectory() {
  detail::ChooserWindow* c = detail::OpenChooser();
  return c && c->dialog() ? ToUtf8(c->dialog()->directory().absolutePath()) : std::string();
}

bool DropOnChooser(const std::string& path) {
  detail::ChooserWindow* c = detail::OpenChooser();
  QWidget* target = c ? c->dialog() : nullptr;
  if (target == nullptr) return false;
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QFileInfo(FromUtf8(path)).absoluteFilePath())});
  const QPoint at = target->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) {
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(target, &leave);
    return false;
  }
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

bool PressKey(Hwnd hwnd, std::string_view name) {
  uint32_t mods = 0;
  for (;;) {
    const size_t plus = name.find('+');
    if (plus == std::string_view::npos || plus + 1 == name.size()) break;
    const std::string_view m = name.substr(0, plus);
    if (SameWord(m, "Shift"))
      mods |= key::Shift;
    else if (SameWord(m, "Ctrl") || SameWord(m, "Control"))
      mods |= key::Control;
    else if (SameWord(m, "Alt"))
      mods |= key::Alt;
    else
      return false;
    name.remove_prefix(plus + 1);
  }
  uint16_t code = 0;
  std::string chars;
  for (const KeyName& k : kKeys)
    if (SameWord(name, k.name)) {
      code = k.vk;
      chars = k.chars;
    }
  if (code == vk::Return && (mods & key::Control)) chars = "\n";
  if (code == vk::Tab && (mods & key::Control)) chars.clear();
  if (code == 0 && name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
    int n = 0;
    for (char c : name.substr(1))
      n = std::isdigit(static_cast<unsigned char>(c)) ? n * 10 + (c - '0') : -99;
    if (n < 1 || n > 12) return false;
    code = static_cast<uint16_t>(vk::F1 + n - 1);
  }
  if (code == 0 && name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
    const char c = name[0];
    code = static_cast<uint16_t>(std::toupper(static_cast<unsigned char>(c)));
    if (std::isalpha(static_cast<unsigned char>(c))) {
      if (mods & key::Control)
        chars = (mods & key::Alt) ? "" : std::string(1, static_cast<char>(code - 'A' + 1));
      else if (mods & key::Alt)
        chars = std::string(1, static_cast<char>((mods & key::Shift) ? code : std::tolower(code)));
      else
        chars = std::string(1, (mods & key::Shift) ? static_cast<char>(code) : c);
    } else if (!(mods & key::Control)) {
      chars = std::string(1, c);
    }
  }
  if (code == 0) return false;
  return PostKeyPress(hwnd, code, mods, chars);
}

bool Click(Hwnd hwnd, Point at) {
  const uint32_t lp = MakeLong(static_cast<uint16_t>(static_cast<int16_t>(at.x)),
                               static_cast<uint16_t>(static_cast<int16_t>(at.y)));
  return PostMessage(hwnd, wm::LButtonDown, mk::LButton, lp) &&
         PostMessage(hwnd, wm::LButtonUp, 0, lp);
}

QImage GrabClient(Hwnd hwnd) {
  auto* w = detail::FindAs<detail::MainWindow>(hwnd);
  if (w == nullptr) return QImage();
  return w->client()->grab().toImage();
}

bool SaveClientPng(Hwnd hwnd, const std::string& path) {
  const QImage img = GrabClient(hwnd);
  return !img.isNull() && img.save(QString::fromStdString(path), "PNG");
}

bool SaveDialogPng(Hwnd dialog, const std::string& path) {
  auto* d = detail::FindAs<DialogWindow>(dialog);
  if (d == nullptr || d->content == nullptr) return false;
  const QImage img = d->content->grab().toImage();
  return !img.isNull() && img.save(QString::fromStdString(path), "PNG");
}

}  // namespace corvil::platform::automation
