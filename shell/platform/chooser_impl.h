// The Qt side of a file or directory chooser. Internal.
#pragma once

#include <QFileDialog>
#include <QPointer>
#include <optional>
#include <string>

#include "shell/platform/dialog_impl.h"

namespace corvil::platform::detail {

class ChooserWindow : public DialogWindow {
 public:
  ChooserWindow(Hwnd owner, int templateId) : DialogWindow(owner, templateId) {
    kind_ = WindowKind::Chooser;
  }
  QFileDialog* dialog() const { return qobject_cast<QFileDialog*>(frame.data()); }
  // Qt's chooser writes its history to its settings file, flushed to disk,
  // as it is destroyed. A chooser that is done is hidden and kept until the
  // next one opens (or its owner goes), so that this write does not delay
  // what the choice starts, a transfer of the chosen file for one.
  void Dispose() override;

  // Answers as the user would: false when the path does not fit (missing
  // file, not a folder), the chooser then stays open.
  bool Answer(const std::optional<std::string>& path);
  // The full path the chooser would take for `path`; none when it does not fit.
  std::optional<QString> Fitting(const QString& path) const;

  bool directoryOnly = false;
  bool mustExist = false;
  std::string defaultExtension;
  std::optional<std::string> chosen;  // set on OK
};

ChooserWindow* OpenChooser();
// Destroys the chooser kept after its use, so that its history is written
// before the next chooser reads it.
void DropRetiredChooser();

}  // namespace corvil::platform::detail
