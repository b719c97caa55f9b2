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

}  // namespace corvil::platform::detail
