// Dialogs built from the resource library's templates, run modal (DialogBox,
// with a message loop of its own that keeps the program's messages flowing)
// or modeless (CreateDialog), with their controls reached by identifier.
//
// The dialog procedure gets WM_INITDIALOG (wParam the first control that
// takes the focus, lParam the caller's value; return nonzero to give that
// control the focus) and, sent, WM_COMMAND from the controls: wParam the
// control's identifier, lParam the dialog's handle low and the notify:: code
// high (a click, an edit change, a choice in a list or combo box). Scroll
// bars send WM_HSCROLL or WM_VSCROLL (see window_messages.h); a scroll bar
// moves only when the procedure calls SetScrollPos. The procedure returns
// nonzero for a message it handled; for WM_CLOSE left unhandled the dialog
// is sent WM_COMMAND 2 (cancel), as for the system close.
//
// Keys a control does not take are posted to the dialog as key messages;
// IsDialogMessage gives Enter to the focused push button or the default
// button (1 when there is none) and Escape to the cancel button 2, as
// WM_COMMAND. F1, while a dialog with an "Aide" button (1038) is open, posts
// WM_COMMAND 1038 to the first such dialog (the key then goes on as usual).
//
// Texts are Windows-1252 bytes; list items and control texts are converted
// at the edge. Positions and sizes of the template are dialog units of the
// template's font: a quarter of its average character width across, an
// eighth of its height down.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "resources/resource_table.h"
#include "shell/platform/font_spec.h"
#include "shell/platform/window_messages.h"

namespace corvil::platform {

class ResourceLibrary;

using DialogProc = WindowProc;

// The result given to EndDialog; 2 (cancel) when a quit message ended the
// loop; -1 when there is no such template or no message queue.
int DialogBox(const ResourceLibrary& library, int templateId, Hwnd owner, DialogProc proc,
              uint32_t initParam = 0);
// `library` (optional) gives the icons of the template.
int DialogBoxIndirect(const res::Dialog& dialog, Hwnd owner, DialogProc proc,
                      uint32_t initParam = 0, const ResourceLibrary* library = nullptr);
// Shown at once; 0 on failure.
Hwnd CreateDialog(const ResourceLibrary& library, int templateId, Hwnd owner, DialogProc proc,
                  uint32_t initParam = 0);
Hwnd CreateDialogIndirect(const res::Dialog& dialog, Hwnd owner, DialogProc proc,
                          uint32_t initParam = 0, const ResourceLibrary* library = nullptr);
// Ends a modal dialog with `result` once its procedure returns; hides a
// modeless one (DestroyWindow removes it).
bool EndDialog(Hwnd dialog, int result);
// True when `msg` was for `dialog` and has been handled.
bool IsDialogMessage(Hwnd dialog, const Message& msg);
// The template a dialog was built from; 0 when `hwnd` is not a dialog.
int DialogTemplateId(Hwnd hwnd);

// Controls. Each call returns false (or an empty value) when the dialog has
// no control `id` of a kind the call applies to.
bool HasDlgItem(Hwnd dialog, int id);
bool SetDlgItemText(Hwnd dialog, int id, std::string_view text);
std::string GetDlgItemText(Hwnd dialog, int id);
bool SetDlgItemInt(Hwnd dialog, int id, long value);
// The decimal number the control holds (blanks around it allowed).
bool GetDlgItemInt(Hwnd dialog, int id, long* value);
// 0 unchecked, 1 checked, 2 indeterminate (check boxes only).
bool CheckDlgButton(Hwnd dialog, int id, int state);
int IsDlgButtonChecked(Hwnd dialog, int id);
// Checks `check` and unchecks the other buttons from `first` to `last`.
bool CheckRadioButton(Hwnd dialog, int first, int last, int check);
bool EnableDlgItem(Hwnd dialog, int id, bool enable);
bool IsDlgItemEnabled(Hwnd dialog, int id);
bool ShowDlgItem(Hwnd dialog, int id, bool show);
bool IsDlgItemVisible(Hwnd dialog, int id);
bool SetDlgItemFocus(Hwnd dialog, int id);
// The identifier of the control with the keyboard focus; 0 when none.
int GetDlgFocusId(Hwnd dialog);
// At most `chars` characters in an edit field (0: the most there may be).
bool LimitDlgItemText(Hwnd dialog, int id, int chars);
bool SetDlgItemFont(Hwnd dialog, int id, const FontSpec& font);
// The identifier of the default push button; 0 when none.
int GetDefaultButton(Hwnd dialog);

// List boxes and combo boxes. Indices count from 0; -1 is none or failure.
// Adding keeps a sorted list in order (compared without regard to case);
// inserting never sorts.
int ListAddString(Hwnd dialog, int id, std::string_view text);
int ListInsertString(Hwnd dialog, int id, int index, std::string_view text);  // -1: at the end
int ListDeleteString(Hwnd dialog, int id, int index);                         // the number left
bool ListResetContent(Hwnd dialog, int id);
int ListGetCount(Hwnd dialog, int id);
std::string ListGetText(Hwnd dialog, int id, int index);
// Not a choice by the user: no notification follows.
bool ListSetCurSel(Hwnd dialog, int id, int index);
int ListGetCurSel(Hwnd dialog, int id);
// The first item after `start` (-1: from the top, wrapping round) that
// begins with `prefix` / equals `text`, without regard to case.
int ListFindString(Hwnd dialog, int id, int start, std::string_view prefix);
int ListFindStringExact(Hwnd dialog, int id, int start, std::string_view text);
// Finds by prefix and selects; the index, or -1.
int ListSelectString(Hwnd dialog, int id, int start, std::string_view prefix);
bool ListSetItemData(Hwnd dialog, int id, int index, uint32_t data);
uint32_t ListGetItemData(Hwnd dialog, int id, int index);
// Lists of several choices. `index` -1: every item.
bool ListSetSel(Hwnd dialog, int id, int index, bool selected);
bool ListGetSel(Hwnd dialog, int id, int index);
std::vector<int> ListGetSelItems(Hwnd dialog, int id);
int ListGetTopIndex(Hwnd dialog, int id);
bool ListSetTopIndex(Hwnd dialog, int id, int index);
// An owner-drawn list shows each item as its icon above its text (null: none).
bool ListSetItemIcon(Hwnd dialog, int id, int index, const res::Icon* icon);
// An owner-drawn frame as a progress bar, `permille` done, `text` on it.
bool SetDlgItemBar(Hwnd dialog, int id, int permille, std::string_view text);

// Scroll bars: the range starts as 0 to 100 and the position as 0.
bool SetScrollRange(Hwnd dialog, int id, int minimum, int maximum);
bool GetScrollRange(Hwnd dialog, int id, int* minimum, int* maximum);
// Returns the previous position; the new one is kept within the range.
int SetScrollPos(Hwnd dialog, int id, int position);
int GetScrollPos(Hwnd dialog, int id);

}  // namespace corvil::platform
