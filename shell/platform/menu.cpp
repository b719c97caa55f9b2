#include "shell/platform/menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <map>
#include <memory>

#include "shell/platform/main_window_impl.h"
#include "shell/platform/menu_impl.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/platform_state.h"
#include "shell/platform/qt_text.h"
#include "shell/platform/resource_library.h"

namespace corvil::platform {
namespace {

using detail::Item;
using detail::MenuRec;

constexpr char kRightMark = '\x08';

MenuRec* Rec(Hmenu h) {
  auto it = State().menus.find(h);
  return it == State().menus.end() ? nullptr : it->second.get();
}

MenuRec* RootOf(MenuRec* m) {
  while (m != nullptr && m->parent != 0) m = Rec(m->parent);
  return m;
}

bool RightAligned(const MenuRec& m, const Item& it) {
  return m.bar && !it.text.empty() && it.text[0] == kRightMark;
}

QString Shown(const std::string& text) {
  return FromAnsi(!text.empty() && text[0] == kRightMark ? std::string_view(text).substr(1)
                                                         : std::string_view(text));
}

void Apply(Item& it) {
  if (it.action == nullptr) return;
  if (it.popup != 0) {
    if (MenuRec* p = Rec(it.popup)) p->qmenu->setTitle(Shown(it.text));
  } else if (!(it.state & mf::Separator)) {
    it.action->setText(Shown(it.text));
  }
  it.action->setEnabled(!(it.state & (mf::Grayed | mf::Disabled)));
  const bool checked = it.state & mf::Checked;
  it.action->setCheckable(checked);  // no empty box beside an unchecked item
  it.action->setChecked(checked);
}

void Rebuild(MenuRec& m);

void Chosen(QAction* action) {
  auto* m = Rec(static_cast<Hmenu>(action->property("corvilMenu").toUInt()));
  MenuRec* root = RootOf(m);
  if (m == nullptr || root == nullptr || root->owner == 0) return;
  const uint16_t id = static_cast<uint16_t>(action->data().toUInt());
  // An item of the bar itself opens no pop-up: the window hears of the menu now.
  if (m == root) {
    SendMessage(root->owner, wm::InitMenu, root->handle, 0);
    if (!action->isEnabled()) return;
  }
  PostMessage(root->owner, wm::Command, id, 0);
}

QAction* MakeAction(MenuRec& m, Item& it) {
  if (it.popup != 0) {
    MenuRec* p = Rec(it.popup);
    p->parent = m.handle;
    return p->qmenu->menuAction();
  }
  auto* a = new QAction(m.actions.get());
  a->setProperty("corvilMenu", m.handle);
  if (it.state & mf::Separator) {
    a->setSeparator(true);
  } else {
    a->setData(it.id);
    QObject::connect(a, &QAction::triggered, [a] { Chosen(a); });
  }
  return a;
}

Hmenu NewMenu(bool bar) {
  for (int tries = 0; tries < 0xFFFF; ++tries) {
    const Hmenu h = State().next_menu;
    State().next_menu = static_cast<Hmenu>(State().next_menu == 0xFFFF ? 1 : State().next_menu + 1);
    if (State().menus.count(h) != 0) continue;
    auto m = std::make_unique<MenuRec>();
    m->handle = h;
    m->bar = bar;
    if (bar) {
      m->qbar = new QMenuBar;
      m->qbar->setNativeMenuBar(false);
      m->corner = new QMenuBar(m->qbar);
      m->corner->setNativeMenuBar(false);
      m->qbar->setCornerWidget(m->corner, Qt::TopRightCorner);
    } else {
      m->qmenu = std::make_unique<QMenu>();
      QObject::connect(m->qmenu.get(), &QMenu::aboutToShow, [h] {
        MenuRec* self = Rec(h);
        MenuRec* root = RootOf(self);
        if (self == nullptr || root == nullptr || root->owner == 0 || root == self) return;
        if (self->parent == root->handle) SendMessage(root->owner, wm::InitMenu, root->handle, 0);
        SendMessage(root->owner, wm::InitMenuPopup, h, 0);
      });
    }
    State().menus[h] = std::move(m);
    return h;
  }
  return 0;
}

void Rebuild(MenuRec& m) {
  QWidget* w = m.bar ? static_cast<QWidget*>(m.qbar.data()) : m.qmenu.get();
  if (w == nullptr) return;
  for (QAction* a : w->actions()) w->removeAction(a);
  if (m.corner)
    for (QAction* a : m.corner->actions()) m.corner->removeAction(a);
  bool right = false;
  for (Item& it : m.items) {
    if (RightAligned(m, it)) {
      m.corner->addAction(it.action);
      right = true;
    } else {
      w->addAction(it.action);
    }
  }
  if (m.corner) m.corner->setVisible(right);
}

// The item `item` of `m` (by position) or of `m` and its pop-ups (by command).
std::pair<MenuRec*, size_t> Locate(MenuRec* m, uint16_t item, uint16_t flags) {
  if (m == nullptr) return {nullptr, 0};
  if (flags & mf::ByPosition) {
    if (item < m->items.size()) return {m, item};
    return {nullptr, 0};
  }
  for (size_t i = 0; i < m->items.size(); ++i) {
    const Item& it = m->items[i];
    if (it.popup == 0 && !(it.state & mf::Separator) && it.id == item) return {m, i};
  }
  for (const Item& it : m->items)
    if (it.popup != 0)
      if (auto found = Locate(Rec(it.popup), item, flags); found.first) return found;
  return {nullptr, 0};
}

Item* Find(Hmenu menu, uint16_t item, uint16_t flags) {
  auto [m, i] = Locate(Rec(menu), item, flags);
  return m ? &m->items[i] : nullptr;
}

void Fill(Hmenu h, const res::MenuItem* items, uint16_t count) {
  for (uint16_t i = 0; i < count; ++i) {
    const res::MenuItem& src = items[i];
    uint16_t state = 0;
    if (src.flags & res::menuflag::Grayed) state |= mf::Grayed;
    if (src.flags & res::menuflag::Checked) state |= mf::Checked;
    const std::string text = src.text ? src.text : "";
    if (src.flags & res::menuflag::Popup) {
      const Hmenu sub = CreatePopupMenu();
      Fill(sub, src.children, src.child_count);
      InsertMenu(h, mf::End, mf::ByPosition | mf::Popup | state, sub, text);
    } else if (src.flags & res::menuflag::Separator) {
      InsertMenu(h, mf::End, mf::ByPosition | mf::Separator, 0, {});
    } else {
      InsertMenu(h, mf::End, mf::ByPosition | state, src.id, text);
    }
  }
}

}  // namespace

Hmenu LoadMenu(const ResourceLibrary& library, std::string_view name) {
  const res::Menu* m = library.LoadMenu(name);
  return m ? LoadMenuIndirect(*m) : 0;
}

Hmenu LoadMenuIndirect(const res::Menu& menu) {
  const Hmenu h = NewMenu(true);
  if (h != 0) Fill(h, menu.items, menu.item_count);
  return h;
}

Hmenu CreatePopupMenu() { return NewMenu(false); }

bool DestroyMenu(Hmenu menu) {
  auto it = State().menus.find(menu);
  if (it == State().menus.end()) return false;
  std::unique_ptr<MenuRec> m = std::move(it->second);
  State().menus.erase(it);
  for (Item& item : m->items)
    if (item.popup != 0) DestroyMenu(item.popup);
  if (m->owner != 0)
    if (auto* w = detail::FindAs<detail::MainWindow>(m->owner); w && w->menu == menu) w->menu = 0;
  if (m->qbar) {
    if (m->qbar->parent() == nullptr)
      delete m->qbar.data();
    else
      m->qbar->deleteLater();  // it sits in a window's layout
  }
  if (m->qmenu) m->qmenu.release()->deleteLater();  // it may be on the screen now
  return true;
}

bool SetMenu(Hwnd hwnd, Hmenu menu) {
  auto* w = detail::FindAs<detail::MainWindow>(hwnd);
  MenuRec* m = Rec(menu);
  if (w == nullptr || (menu != 0 && (m == nullptr || !m->bar))) return false;
  if (MenuRec* old = Rec(w->menu)) {
    w->SetMenuBar(nullptr);
    if (old->qbar) {
      old->qbar->hide();
      old->qbar->setParent(nullptr);
    }
    old->owner = 0;
  }
  w->menu = menu;
  if (m != nullptr) {
    m->owner = hwnd;
    w->SetMenuBar(m->qbar);
    m->qbar->show();
  }
  return true;
}

Hmenu GetMenu(Hwnd hwnd) {
  auto* w = detail::FindAs<detail::MainWindow>(hwnd);
  return w ? w->menu : 0;
}

bool DrawMenuBar(Hwnd hwnd) {
  MenuRec* m = Rec(GetMenu(hwnd));
  if (m == nullptr || !m->qbar) return false;
  m->qbar->update();
  return true;
}

Hmenu GetSubMenu(Hmenu menu, int position) {
  MenuRec* m = Rec(menu);
  if (m == nullptr || position < 0 || static_cast<size_t>(position) >= m->items.size()) return 0;
  return m->items[static_cast<size_t>(position)].popup;
}

int GetMenuItemCount(Hmenu menu) {
  MenuRec* m = Rec(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

int GetMenuItemID(Hmenu menu, int position) {
  MenuRec* m = Rec(menu);
  if (m == nullptr || position < 0 || static_cast<size_t>(position) >= m->items.size()) return -1;
  const Item& it = m->items[static_cast<size_t>(position)];
  if (it.popup != 0) return -1;
  return (it.state & mf::Separator) ? 0 : it.id;
}

int GetMenuState(Hmenu menu, uint16_t item, uint16_t flags) {
  const Item* it = Find(menu, item, flags);
  return it ? it->state : -1;
}

std::string GetMenuString(Hmenu menu, uint16_t item, uint16_t flags) {
  const Item* it = Find(menu, item, flags);
  return it ? it->text : std::string();
}

int EnableMenuItem(Hmenu menu, uint16_t item, uint16_t flags) {
  Item* it = Find(menu, item, flags);
  if (it == nullptr) return -1;
  const int before = it->state & (mf::Grayed | mf::Disabled);
  it->state = static_cast<uint16_t>((it->state & ~(mf::Grayed | mf::Disabled)) |
                                    (flags & (mf::Grayed | mf::Disabled)));
  Apply(*it);
  return before;
}

int CheckMenuItem(Hmenu menu, uint16_t item, uint16_t flags) {
  Item* it = Find(menu, item, flags);
  if (it == nullptr) return -1;
  const int before = it->state & mf::Checked;
  it->state = static_cast<uint16_t>((it->state & ~mf::Checked) | (flags & mf::Checked));
  Apply(*it);
  return before;
}

bool ModifyMenu(Hmenu menu, uint16_t item, uint16_t flags, uint16_t newId, std::string_view text) {
  Item* it = Find(menu, item, flags);
  if (it == nullptr || it->popup != 0 || (it->state & mf::Separator)) return false;
  it->id = newId;
  it->text = std::string(text);
  it->state = flags & (mf::Grayed | mf::Disabled | mf::Checked);
  it->action->setData(newId);
  Apply(*it);
  return true;
}

bool InsertMenu(Hmenu menu, uint16_t item, uint16_t flags, uint16_t idOrPopup,
                std::string_view text) {
  MenuRec* m = Rec(menu);
  if (m == nullptr) return false;
  size_t at = m->items.size();
  MenuRec* host = m;
  if (flags & mf::ByPosition) {
    if (item != mf::End) at = std::min<size_t>(item, m->items.size());
  } else {
    auto [where, i] = Locate(m, item, flags);
    if (where == nullptr) return false;
    host = where;
    at = i;
  }
  Item it;
  it.state = flags & (mf::Grayed | mf::Disabled | mf::Checked | mf::Separator);
  it.text = std::string(text);
  if (flags & mf::Popup) {
    MenuRec* p = Rec(idOrPopup);
    if (p == nullptr || p->bar || p->parent != 0 || p == host) return false;
    it.popup = idOrPopup;
    it.state |= mf::Popup;
  } else if (!(flags & mf::Separator)) {
    it.id = idOrPopup;
  }
  it.action = MakeAction(*host, it);
  host->items.insert(host->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(it));
  Apply(host->items[at]);
  Rebuild(*host);
  return true;
}

bool AppendMenu(Hmenu menu, uint16_t flags, uint16_t idOrPopup, std::string_view text) {
  return InsertMenu(menu, mf::End, static_cast<uint16_t>(flags | mf::ByPosition), idOrPopup, text);
}

bool RemoveMenu(Hmenu menu, uint16_t item, uint16_t flags) {
  auto [m, i] = Locate(Rec(menu), item, flags);
  if (m == nullptr) return false;
  Item gone = m->items[i];
  m->items.erase(m->items.begin() + static_cast<std::ptrdiff_t>(i));
  Rebuild(*m);
  if (gone.popup != 0) {
    if (MenuRec* p = Rec(gone.popup)) p->parent = 0;
  } else {
    delete gone.action;
  }
  return true;
}

bool DeleteMenu(Hmenu menu, uint16_t item, uint16_t flags) {
  auto [m, i] = Locate(Rec(menu), item, flags);
  if (m == nullptr) return false;
  const Hmenu popup = m->items[i].popup;
  if (!RemoveMenu(menu, item, flags)) return false;
  if (popup != 0) DestroyMenu(popup);
  return true;
}

namespace {
void List(Hmenu menu, int depth, std::vector<MenuEntry>& out) {
  MenuRec* m = Rec(menu);
  if (m == nullptr) return;
  for (const Item& it : m->items) {
    out.push_back(MenuEntry{depth, it.popup != 0 ? uint16_t{0} : it.id, it.state, it.text});
    if (it.popup != 0) List(it.popup, depth + 1, out);
  }
}
}  // namespace

std::vector<MenuEntry> ListMenu(Hmenu menu) {
  std::vector<MenuEntry> out;
  List(menu, 0, out);
  return out;
}

}  // namespace corvil::platform
