// The owner-drawn controls of the dialogs, drawn here from what the program
// gives: a list of icons with their names under them (an OwnerDraw list
// box), and a progress bar (an OwnerDraw frame).
#pragma once

#include <QWidget>

#include "resources/resource_table.h"
#include "shell/platform/window_messages.h"

namespace corvil::platform::detail {

class DialogWindow;

// Keys '0' to 'Z' typed in the list are sent to the dialog as
// wm::VKeyToItem (wParam the key, lParam the list's identifier); a result of
// -2 means the procedure took the key. Other keys move as in any list.
QWidget* MakeIconList(DialogWindow* dialog, int id);
QWidget* MakeBar();

}  // namespace corvil::platform::detail
