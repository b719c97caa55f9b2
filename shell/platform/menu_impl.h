// A menu's record behind its handle: its items and their Qt actions, the
// bar or pop-up that shows them. Internal to the menu services.
#pragma once

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "shell/platform/menu.h"

namespace corvil::platform::detail {

struct Item {
  uint16_t id = 0;
  uint16_t state = 0;  // mf:: Grayed, Disabled, Checked, Popup, Separator
  std::string text;
  Hmenu popup = 0;
  QAction* action = nullptr;  // ours, or the pop-up's own
};

struct MenuRec {
  MenuRec() = default;
  MenuRec(const MenuRec&) = delete;
  MenuRec& operator=(const MenuRec&) = delete;
  // A menu left at exit outlives the application: its widgets are not
  // touched then.
  ~MenuRec() {
    if (QCoreApplication::instance() == nullptr) (void)qmenu.release();
  }
  Hmenu handle = 0;
  bool bar = false;
  std::vector<Item> items;
  Hwnd owner = 0;    // a bar: the window it is set on
  Hmenu parent = 0;  // a pop-up: the menu it is in
  std::unique_ptr<QObject> actions = std::make_unique<QObject>();
  QPointer<QMenuBar> qbar;
  QPointer<QMenuBar> corner;  // the bar's right end
  std::unique_ptr<QMenu> qmenu;
};

}  // namespace corvil::platform::detail
