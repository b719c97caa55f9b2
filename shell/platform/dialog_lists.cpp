// List boxes and combo boxes of a dialog: the same calls serve both kinds.
#include <QComboBox>
#include <QListWidget>

#include "shell/platform/dialog.h"
#include "shell/platform/dialog_impl.h"
#include "shell/platform/qt_text.h"

namespace corvil::platform {
namespace {

using detail::ControlRec;
using detail::DialogWindow;

struct Target {
  ControlRec* rec = nullptr;
  QListWidget* list = nullptr;
  QComboBox* combo = nullptr;
  explicit operator bool() const { return list || combo; }
  int count() const { return list ? list->count() : combo->count(); }
  QString text(int i) const { return list ? list->item(i)->text() : combo->itemText(i); }
};

Target Get(Hwnd dialog, int id) {
  auto* d = detail::FindAs<DialogWindow>(dialog);
  ControlRec* c = d ? d->Control(id) : nullptr;
  Target t;
  if (c == nullptr) return t;
  t.rec = c;
  t.list = qobject_cast<QListWidget*>(c->widget.data());
  t.combo = qobject_cast<QComboBox*>(c->widget.data());
  return t;
}

// Programmatic changes of a list tell nothing, as they never did.
struct Quiet {
  explicit Quiet(ControlRec* r) : rec(r) { rec->quiet = true; }
  ~Quiet() { rec->quiet = false; }
  ControlRec* rec;
};

int Insert(Target& t, int index, const QString& text) {
  const int n = t.count();
  if (index < 0 || index > n) index = n;
  if (t.list) {
    Quiet q(t.rec);
    t.list->insertItem(index, text);
  } else {
    // Adding to a combo box selects nothing, whatever Qt would do.
    const bool none = t.combo->currentIndex() < 0;
    const QString edit = t.combo->isEditable() ? t.combo->currentText() : QString();
    t.combo->insertItem(index, text);
    if (none && t.combo->currentIndex() >= 0) {
      t.combo->setCurrentIndex(-1);
      if (t.combo->isEditable()) t.combo->setEditText(edit);
    }
  }
  return index;
}

int Find(Hwnd dialog, int id, int start, std::string_view text, bool exact) {
  Target t = Get(dialog, id);
  if (!t) return -1;
  const QString wanted = FromAnsi(text);
  const int n = t.count();
  if (n == 0) return -1;
  const int from = (start < -1 || start >= n) ? -1 : start;
  for (int k = 1; k <= n; ++k) {
    const int i = (from + k) % n;
    const QString item = t.text(i);
    const bool hit = exact ? item.compare(wanted, Qt::CaseInsensitive) == 0
                           : item.startsWith(wanted, Qt::CaseInsensitive);
    if (hit) return i;
  }
  return -1;
}

}  // namespace

int ListAddString(Hwnd dialog, int id, std::string_view text) {
  Target t = Get(dialog, id);
  if (!t) return -1;
  const QString s = FromAnsi(text);
  int at = t.count();
  if (t.rec->style & res::style::Sort) {
    at = 0;
    while (at < t.count() && t.text(at).compare(s, Qt::CaseInsensitive) <= 0) ++at;
  }
  return Insert(t, at, s);
}

int ListInsertString(Hwnd dialog, int id, int index, std::string_view text) {
  Target t = Get(dialog, id);
  return t ? Insert(t, index, FromAnsi(text)) : -1;
}

int ListDeleteString(Hwnd dialog, int id, int index) {
  Target t = Get(dialog, id);
  if (!t || index < 0 || index >= t.count()) return -1;
  if (t.list) {
    Quiet q(t.rec);
    delete t.list->takeItem(index);
  } else {
    t.combo->removeItem(index);
  }
  return t.count();
}

bool ListResetContent(Hwnd dialog, int id) {
  Target t = Get(dialog, id);
  if (!t) return false;
  if (t.list) {
    Quiet q(t.rec);
    t.list->clear();
  } else {
    t.combo->clear();
  }
  return true;
}

int ListGetCount(Hwnd dialog, int id) {
  Target t = Get(dialog, id);
  return t ? t.count() : -1;
}

std::string ListGetText(Hwnd dialog, int id, int index) {
  Target t = Get(dialog, id);
  if (!t || index < 0 || index >= t.count()) return {};
  return ToAnsi(t.text(index));
}

bool ListSetCurSel(Hwnd dialog, int id, int index) {
  Target t = Get(dialog, id);
  if (!t || index >= t.count()) return false;
  if (t.combo) {
    t.combo->setCurrentIndex(index < 0 ? -1 : index);
    return index >= 0;
  }
  Quiet q(t.rec);
  t.list->clearSelection();
  if (index < 0) return false;
  t.list->setCurrentRow(index);
  t.list->item(index)->setSelected(true);
  return true;
}

int ListGetCurSel(Hwnd dialog, int id) {
  Target t = Get(dialog, id);
  if (!t) return -1;
  if (t.combo) return t.combo->currentIndex();
  const int row = t.list->currentRow();
  return row >= 0 && t.list->item(row)->isSelected() ? row : -1;
}

int ListFindString(Hwnd dialog, int id, int start, std::string_view prefix) {
  return Find(dialog, id, start, prefix, false);
}

int ListFindStringExact(Hwnd dialog, int id, int start, std::string_view text) {
  return Find(dialog, id, start, text, true);
}

int ListSelectString(Hwnd dialog, int id, int start, std::string_view prefix) {
  const int i = ListFindString(dialog, id, start, prefix);
  if (i >= 0) ListSetCurSel(dialog, id, i);
  return i;
}

bool ListSetItemData(Hwnd dialog, int id, int index, uint32_t data) {
  Target t = Get(dialog, id);
  if (!t || index < 0 || index >= t.count()) return false;
  if (t.list)
    t.list->item(index)->setData(Qt::UserRole, data);
  else
    t.combo->setItemData(index, data);
  return true;
}

uint32_t ListGetItemData(Hwnd dialog, int id, int index) {
  Target t = Get(dialog, id);
  if (!t || index < 0 || index >= t.count()) return 0;
  const QVariant v = t.list ? t.list->item(index)->data(Qt::UserRole) : t.combo->itemData(index);
  return v.toUInt();
}

bool ListSetSel(Hwnd dialog, int id, int index, bool selected) {
  Target t = Get(dialog, id);
  if (!t.list || index >= t.count()) return false;
  Quiet q(t.rec);
  if (index < 0) {
    for (int i = 0; i < t.count(); ++i) t.list->item(i)->setSelected(selected);
  } else {
    t.list->item(index)->setSelected(selected);
  }
  return true;
}

bool ListGetSel(Hwnd dialog, int id, int index) {
  Target t = Get(dialog, id);
  return t.list && index >= 0 && index < t.count() && t.list->item(index)->isSelected();
}

std::vector<int> ListGetSelItems(Hwnd dialog, int id) {
  Target t = Get(dialog, id);
  std::vector<int> out;
  if (!t.list) return out;
  for (int i = 0; i < t.count(); ++i)
    if (t.list->item(i)->isSelected()) out.push_back(i);
  return out;
}

int ListGetTopIndex(Hwnd dialog, int id) {
  Target t = Get(dialog, id);
  if (!t.list || t.count() == 0) return t.list ? 0 : -1;
  const QModelIndex top = t.list->indexAt(QPoint(1, 1));
  return top.isValid() ? top.row() : 0;
}

bool ListSetTopIndex(Hwnd dialog, int id, int index) {
  Target t = Get(dialog, id);
  if (!t.list || index < 0 || index >= t.count()) return false;
  t.list->scrollToItem(t.list->item(index), QAbstractItemView::PositionAtTop);
  return true;
}

}  // namespace corvil::platform
