// The Qt side of a dialog built from a template. Internal to the window
// services.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "resources/resource_table.h"
#include "shell/platform/dialog.h"
#include "shell/platform/window_table.h"

namespace corvil::platform::detail {

class DialogWindow;

struct ControlRec {
  int id = -1;
  res::Kind kind = res::Kind::Label;
  uint32_t style = 0;
  int group = 0;  // the set of radio buttons one belongs to
  QPointer<QWidget> widget;
  std::string text;     // as set, for the kinds whose text is fixed by the program
  bool symbol = false;  // text shown through the Symbol encoding
  bool quiet = false;   // the program changes it: no notification
  int scrollMin = 0, scrollMax = 100, scrollPos = 0;
};

struct ModalState {
  bool ended = false;
  int result = 0;
};

class DialogFrame : public QWidget {
 public:
  DialogFrame(DialogWindow* owner, QWidget* parent, Qt::WindowFlags flags)
      : QWidget(parent, flags), owner_(owner) {}

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void moveEvent(QMoveEvent* e) override;

 private:
  DialogWindow* owner_;
};

class DialogWindow : public QtWindow {
 public:
  DialogWindow(Hwnd owner, int templateId);
  QWidget* top() const override { return frame; }
  QWidget* inputArea() const override { return content; }
  void Dispose() override;

  ControlRec* Control(int id);
  // Shows `rec.text` (or a new text) as the control's label.
  void ShowText(ControlRec& rec);
  void Notify(int id, uint16_t code);

  int templateId = 0;
  QPointer<QWidget> frame;  // a DialogFrame, or the chooser a template extends
  QWidget* content = nullptr;
  std::vector<ControlRec> controls;
  int defaultId = 0;
  DialogProc proc;
  std::shared_ptr<ModalState> modal = std::make_shared<ModalState>();
};

// Builds the dialog (hidden) and its endpoint; 0 on failure. `proc` may be
// empty: the controls then only notify.
Hwnd BuildDialog(const res::Dialog& t, Hwnd owner, DialogProc proc, const ResourceLibrary* library);
// The controls of `t` made on `parent` at the template's positions, with
// `dialog` told of their notifications. Used by the choosers too.
void BuildControls(DialogWindow& dialog, const res::Control* controls, uint16_t count,
                   QWidget* parent, const QFont& font, QPoint origin,
                   const ResourceLibrary* library);
QFont DialogFont(const char* face, int points);
// Template units to pixels with `font`.
QRect DialogUnitsToPixels(const QFont& font, int x, int y, int cx, int cy);
// The text of a label or a button as shown (mnemonics, line ends, Symbol).
QString ShownText(const ControlRec& rec, bool withMnemonic);

// Runs the program's messages until `done` holds (or a quit message comes,
// which is posted again for the loop further out); the messages for
// `dialog` (0: none) go through IsDialogMessage first.
bool RunModalLoop(const std::function<bool()>& done, Hwnd dialog);

// The dialog that gets F1 as its "Aide" button, while one is open.
void InstallHelpKey(Hwnd dialog);
void RemoveHelpKey(Hwnd dialog);

}  // namespace corvil::platform::detail
