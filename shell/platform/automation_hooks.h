// What the automation needs to drive every window of a program without a
// user: find the dialogs, message boxes and choosers that are open, act on
// their controls as a user would (so the notifications fire), list what
// they show, press keys, click and take pictures of the client area. Texts
// here are UTF-8, as the automation script is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/platform/geometry.h"
#include "shell/platform/message_box.h"
#include "shell/platform/window_messages.h"

class QImage;

namespace corvil::platform::automation {

// The dialog built from template `templateId` that opened last and is
// still open (modal or modeless); 0 when there is none.
Hwnd FindDialog(int templateId);

// A control's new text, typed: the edit change notifications follow.
bool SetText(Hwnd dialog, int id, std::string_view text);
// Clicks the box when its state differs.
bool Check(Hwnd dialog, int id, bool checked);
// Chooses the item of a list or combo box whose text is `item` (or, when
// none is, the first that begins with it), then notifies the choice.
bool Select(Hwnd dialog, int id, std::string_view item);
// Clicks an enabled button.
bool Press(Hwnd dialog, int id);
// Works a scroll bar as the mouse would: "up", "down" (its arrows),
// "page-up", "page-down", "top", "bottom", or a number, where the thumb is
// dragged to and released.
bool Scroll(Hwnd dialog, int id, std::string_view how);

// Letters and digits typed on the keyboard while the control has the focus.
bool TypeInControl(Hwnd dialog, int id, std::string_view keys);

// One line per control, in template order:
//   ID KIND "TEXT" enabled|disabled visible|hidden checked|unchecked|- SELECTION
// KIND is button, checkbox, radio, group, label, frame, icon, edit, list,
// combo or scrollbar; SELECTION is "-", or for lists and combos the chosen
// index and item text (indices joined by "," for several), or for scroll
// bars "pos N range A..B".
std::string DumpDialog(Hwnd dialog);
// A control's text as UTF-8 (an edit field's whole text).
std::string DialogItemText(Hwnd dialog, int id);
// One line per item, depth first, two spaces of indent per level:
//   ID "TEXT" enabled|greyed checked|unchecked
// ID is "popup" for a pop-up and "separator" alone for a separator.
std::string DumpMenu(Hwnd hwnd);
// Chooses a menu item as the user would: WM_INITMENU, then WM_COMMAND is
// posted unless the item is greyed. False for no such item or a greyed one.
bool ChooseMenuItem(Hwnd hwnd, uint16_t id);

// The message box waiting for an answer, if any.
std::optional<MessageBoxInfo> OpenMessageBox();
// Presses one of its buttons (an answer:: value); false when there is no
// box or no such button.
bool AnswerMessageBox(int button);
// The answers of the words of the script: "ok", "cancel", "yes", "no",
// "abort", "retry", "ignore"; 0 for another word.
int AnswerNamed(std::string_view word);

// Whether a file or directory chooser is open, and its answer: a path
// (relative ones from the current directory) or none for cancel. False
// when none is open or the path does not fit (the chooser then stays).
bool ChooserOpen();
bool AnswerChooser(const std::optional<std::string>& path);
// The folder the open chooser shows; empty when none is open.
std::string ChooserDirectory();
// Drags a file (relative paths from the current directory) onto the open
// chooser and drops it there, as from a file manager. False when none is
// open or the chooser refuses the drop.
bool DropOnChooser(const std::string& path);

// A key pressed by name: "Enter", "Tab", "Escape", "Backspace", "Insert",
// "Delete", "Home", "End", "PageUp", "PageDown", "Up", "Down", "Left",
// "Right", "Pause", "F1" to "F12", "Space", a letter or a digit, with
// "Shift+", "Ctrl+" and "Alt+" before it. Posted to `hwnd` as the keyboard
// would (the accelerators and TranslateMessage then act). False for an
// unknown name.
bool PressKey(Hwnd hwnd, std::string_view name);
// Left button down and up at a client point.
bool Click(Hwnd hwnd, Point at);

// The client area as shown, caret included when it is on.
QImage GrabClient(Hwnd hwnd);
bool SaveClientPng(Hwnd hwnd, const std::string& path);
// A dialog's inside as shown.
bool SaveDialogPng(Hwnd dialog, const std::string& path);

}  // namespace corvil::platform::automation
