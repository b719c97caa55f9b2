#include "shell/platform/file_chooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "resources/ids.h"
#include "shell/platform/chooser_impl.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/platform_state.h"
#include "shell/platform/qt_text.h"
#include "shell/platform/registered_messages.h"
#include "shell/platform/window.h"

namespace corvil::platform {
namespace detail {
namespace {

bool IsCommonControl(int id) {
  namespace fd = ctl::filedlg;
  switch (id) {
    case fd::ReadOnly:
    case fd::DirectoryText:
    case fd::TypeLabel:
    case fd::NameLabel:
    case fd::DrivesLabel:
    case fd::FileList:
    case fd::DirectoryList:
    case fd::TypeCombo:
    case fd::DrivesCombo:
    case fd::NameEdit:
    case cmd::Ok:
    case cmd::Cancel:
    case cmd::Help:
    case ctl::None:
      return true;
    default:
      return false;
  }
}

// "Texte|*.txt|Tous|*.*|" as Qt name filters; "*.*" is every file here.
QStringList NameFilters(const std::string& filter) {
  const QStringList parts = FromAnsi(filter).split(u'|');
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (QString p : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
      p = p.trimmed();
      patterns << (p == QStringLiteral("*.*") ? QStringLiteral("*") : p);
    }
    if (patterns.isEmpty()) continue;
    // Qt takes the patterns from the last parentheses and hides them.
    out << parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')';
  }
  return out;
}

// A control the chooser adds itself, reachable by identifier.
void AddControl(ChooserWindow& w, int id, res::Kind kind, QWidget* widget, std::string text) {
  ControlRec rec;
  rec.id = id;
  rec.kind = kind;
  rec.widget = widget;
  rec.text = std::move(text);
  w.controls.push_back(std::move(rec));
}

// The first file of a drag when it is local and the chooser would take it.
std::optional<QString> DroppedPath(const ChooserWindow& w, const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return std::nullopt;
  const QList<QUrl> urls = data->urls();
  if (urls.isEmpty() || !urls.front().isLocalFile()) return std::nullopt;
  return w.Fitting(urls.front().toLocalFile());
}

// Takes the drops on the chooser and on those of its parts that would take
// them themselves (the side bar): the file goes into the name field and the
// chooser is confirmed. A drag it would not take is refused at once.
class DropFilter : public QObject {
 public:
  DropFilter(ChooserWindow& w, QObject* parent) : QObject(parent), w_(w) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::DragEnter && e->type() != QEvent::DragMove &&
        e->type() != QEvent::Drop)
      return false;
    auto* drop = static_cast<QDropEvent*>(e);  // the drag events derive from it
    const std::optional<QString> path = DroppedPath(w_, drop->mimeData());
    if (!path) {
      drop->ignore();
      return true;
    }
    drop->acceptProposedAction();
    if (e->type() == QEvent::Drop) {
      if (QFileDialog* dlg = w_.dialog()) dlg->selectFile(*path);
      w_.Answer(ToUtf8(*path));
    }
    return true;
  }

 private:
  ChooserWindow& w_;
};

struct Setup {
  Hwnd owner = 0;
  const res::Dialog* layout = nullptr;
  const ResourceLibrary* library = nullptr;
  bool showReadOnly = false;
  std::string readOnlyLabel;
  bool showHelp = false;
  bool acceptDrops = false;
  DialogProc hook;
};

// The panel under the chooser: the template's own controls, then the
// read-only box and the Help button.
void AddPanel(ChooserWindow& w, QFileDialog* dlg, const Setup& s) {
  auto* panel = new QWidget(dlg);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  if (s.layout != nullptr) {
    std::vector<res::Control> own;
    for (uint16_t i = 0; i < s.layout->control_count; ++i) {
      const res::Control& c = s.layout->controls[i];
      if (!IsCommonControl(c.id) || c.kind == res::Kind::GroupBox) own.push_back(c);
    }
    if (!own.empty()) {
      const QFont font = DialogFont(s.layout->font_face, s.layout->font_points);
      QRect box;
      for (const res::Control& c : own) box |= DialogUnitsToPixels(font, c.x, c.y, c.cx, c.cy);
      auto* area = new QWidget(panel);
      BuildControls(w, own.data(), static_cast<uint16_t>(own.size()), area, font, -box.topLeft(),
                    s.library);
      area->setFixedSize(box.size());
      column->addWidget(area);
    }
  }
  auto* row = new QHBoxLayout;
  if (s.showReadOnly) {
    const std::string label = s.readOnlyLabel.empty() ? "Lecture &seule" : s.readOnlyLabel;
    auto* box = new QCheckBox(FromAnsi(label), panel);
    const int id = ctl::filedlg::ReadOnly;
    QObject::connect(box, &QCheckBox::clicked, [&w, id] { w.Notify(id, notify::Clicked); });
    AddControl(w, id, res::Kind::CheckBox, box, label);
    row->addWidget(box);
  }
  row->addStretch();
  if (s.showHelp) {
    auto* help = new QPushButton(QStringLiteral("&Aide"), panel);
    help->setAutoDefault(false);
    const int id = cmd::Help;
    QObject::connect(help, &QPushButton::clicked, [&w, id] { w.Notify(id, notify::Clicked); });
    AddControl(w, id, res::Kind::PushButton, help, "&Aide");
    row->addWidget(help);
  }
  column->addLayout(row);
  if (auto* grid = qobject_cast<QGridLayout*>(dlg->layout()))
    grid->addWidget(panel, grid->rowCount(), 0, 1, grid->columnCount());
}

// Runs `dlg` modal to its owner; the chosen path, or nothing.
std::optional<std::string> Run(QFileDialog* dlg, Setup s, bool directoryOnly, bool mustExist,
                               std::string defaultExtension, const std::map<int, int>& checksIn,
                               std::map<int, int>* checksOut, bool* readOnly, int* filterIndex) {
  auto w = std::make_unique<ChooserWindow>(s.owner, s.layout ? s.layout->id : 0);
  ChooserWindow* raw = w.get();
  raw->frame = dlg;
  raw->content = dlg;
  raw->directoryOnly = directoryOnly;
  raw->mustExist = mustExist;
  raw->defaultExtension = std::move(defaultExtension);
  raw->proc = s.hook;
  AddPanel(*raw, dlg, s);
  std::unique_ptr<DropFilter> drops;
  if (s.acceptDrops) {
    drops = std::make_unique<DropFilter>(*raw, nullptr);
    dlg->setAcceptDrops(true);
    dlg->installEventFilter(drops.get());
    for (QWidget* part : dlg->findChildren<QWidget*>())
      if (part->acceptDrops()) part->installEventFilter(drops.get());
  }
  const Hwnd owner = s.owner;
  const Hwnd h =
      Register(std::move(w), [raw, owner](Hwnd hwnd, uint16_t m, uint16_t wp, uint32_t lp) {
        const LResult r = raw->proc ? raw->proc(hwnd, m, wp, lp) : 0;
        if (r == 0 && m == wm::Command && wp == cmd::Help && owner != 0)
          SendMessage(owner, RegisterWindowMessage(kHelpMessageName), hwnd, 0);
        return r;
      });
  if (h == 0) {
    delete dlg;
    return std::nullopt;
  }
  if (s.showHelp) InstallHelpKey(h);
  for (const auto& [id, state] : checksIn) CheckDlgButton(h, id, state);
  if (readOnly) CheckDlgButton(h, ctl::filedlg::ReadOnly, *readOnly ? 1 : 0);
  std::shared_ptr<ModalState> state = raw->modal;
  QObject::connect(dlg, &QDialog::finished, [raw, state](int result) {
    if (result == QDialog::Accepted && !raw->chosen) {
      const QStringList files = raw->dialog()->selectedFiles();
      if (!files.isEmpty()) raw->chosen = ToUtf8(files.front());
    }
    state->ended = true;
    state->result = result;
    if (raw->hwnd() != 0) PostMessage(raw->hwnd(), wm::Null, 0, 0);
  });
  SendMessage(h, wm::InitDialog, 0, 0);
  const bool ownerWasEnabled = owner != 0 && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, false);
  State().choosers.push_back(raw);
  dlg->show();
  dlg->activateWindow();
  RunModalLoop([&] { return state->ended || !IsWindow(h); }, 0);
  drops.reset();  // before the window it refers to goes
  std::erase(State().choosers, raw);
  if (ownerWasEnabled && IsWindow(owner)) {
    EnableWindow(owner, true);
    SetFocus(owner);
  }
  std::optional<std::string> out;
  if (state->ended && state->result == QDialog::Accepted) out = raw->chosen;
  if (out) {
    if (checksOut)
      for (const ControlRec& c : raw->controls)
        if (c.kind == res::Kind::CheckBox && c.id != ctl::filedlg::ReadOnly)
          (*checksOut)[c.id] = IsDlgButtonChecked(h, c.id);
    if (readOnly) *readOnly = IsDlgButtonChecked(h, ctl::filedlg::ReadOnly) == 1;
    if (filterIndex) {
      // The type list of Qt's own chooser shows the filters in order.
      const auto* types = dlg->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      *filterIndex =
          types ? types->currentIndex() + 1
                : static_cast<int>(dlg->nameFilters().indexOf(dlg->selectedNameFilter())) + 1;
    }
  }
  DestroyWindow(h);
  return out;
}

}  // namespace

std::optional<QString> ChooserWindow::Fitting(const QString& path) const {
  QString p = QFileInfo(path).absoluteFilePath();
  if (directoryOnly) {
    if (!QFileInfo(p).isDir()) return std::nullopt;
  } else {
    if (!defaultExtension.empty() && QFileInfo(p).suffix().isEmpty() && !QFileInfo::exists(p))
      p += u'.' + FromUtf8(defaultExtension);
    const QFileInfo info(p);
    if (info.isDir() || !info.absoluteDir().exists() || (mustExist && !info.exists()))
      return std::nullopt;
  }
  return p;
}

bool ChooserWindow::Answer(const std::optional<std::string>& path) {
  QFileDialog* dlg = dialog();
  if (dlg == nullptr || modal->ended) return false;
  if (!path) {
    dlg->reject();
    return true;
  }
  const std::optional<QString> p = Fitting(FromUtf8(*path));
  if (!p) return false;
  chosen = ToUtf8(*p);
  static_cast<QDialog*>(dlg)->done(QDialog::Accepted);
  return true;
}

void ChooserWindow::Dispose() {
  QWidget* dlg = frame;
  if (dlg == nullptr || dlg->parentWidget() == nullptr) {
    DialogWindow::Dispose();
    return;
  }
  RemoveHelpKey(hwnd());
  dlg->hide();
  // Kept, it must not follow the folder it showed (a download may be
  // writing there).
  if (auto* files = dlg->findChild<QFileSystemModel*>())
    files->setOption(QFileSystemModel::DontWatchForChanges);
  DropRetiredChooser();
  State().retired_chooser = dlg;
}

void DropRetiredChooser() {
  // Hidden since its use: none of its handlers can be on the stack.
  delete State().retired_chooser.data();
}

ChooserWindow* OpenChooser() {
  for (auto it = State().choosers.rbegin(); it != State().choosers.rend(); ++it)
    if (!(*it)->modal->ended) return *it;
  return nullptr;
}

}  // namespace detail

bool RunFileChooser(FileChooser& c) {
  detail::DropRetiredChooser();
  detail::QtWindow* ownerWindow = detail::Find(c.owner);
  auto* dlg = new QFileDialog(ownerWindow ? ownerWindow->top() : nullptr, FromAnsi(c.title));
  dlg->setOption(QFileDialog::DontUseNativeDialog);
  dlg->setOption(QFileDialog::DontConfirmOverwrite);
  dlg->setOption(QFileDialog::HideNameFilterDetails);
  dlg->setAcceptMode(c.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg->setFileMode(c.mustExist && !c.save ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  const QStringList filters = detail::NameFilters(c.filter);
  if (!filters.isEmpty()) {
    dlg->setNameFilters(filters);
    dlg->selectNameFilter(
        filters.value(std::clamp(c.filterIndex, 1, static_cast<int>(filters.size())) - 1));
  }
  if (!c.directory.empty()) dlg->setDirectory(FromUtf8(c.directory));
  if (!c.fileName.empty()) dlg->selectFile(FromUtf8(c.fileName));
  if (!c.defaultExtension.empty()) dlg->setDefaultSuffix(FromUtf8(c.defaultExtension));
  if (c.layout != nullptr)
    for (uint16_t i = 0; i < c.layout->control_count; ++i)
      if (c.layout->controls[i].id == ctl::filedlg::TypeLabel && c.layout->controls[i].text)
        dlg->setLabelText(QFileDialog::FileType, FromAnsi(c.layout->controls[i].text));
  detail::Setup s{c.owner,         c.layout,   c.library,     c.showReadOnly,
                  c.readOnlyLabel, c.showHelp, c.acceptDrops, c.hook};
  std::map<int, int> checks = c.checks;
  bool readOnly = c.readOnly;
  int filterIndex = c.filterIndex;
  const auto path = detail::Run(dlg, s, false, c.mustExist, c.defaultExtension, checks, &c.checks,
                                &readOnly, &filterIndex);
  if (!path) return false;
  c.path = *path;
  const QFileInfo info(FromUtf8(*path));
  c.fileName = ToUtf8(info.fileName());
  c.directory = ToUtf8(info.absolutePath());
  c.readOnly = readOnly;
  c.filterIndex = filterIndex;
  return true;
}

bool RunDirectoryChooser(DirectoryChooser& c) {
  detail::DropRetiredChooser();
  detail::QtWindow* ownerWindow = detail::Find(c.owner);
  auto* dlg = new QFileDialog(ownerWindow ? ownerWindow->top() : nullptr, FromAnsi(c.title));
  dlg->setOption(QFileDialog::DontUseNativeDialog);
  dlg->setOption(QFileDialog::ShowDirsOnly);
  dlg->setFileMode(QFileDialog::Directory);
  if (!c.directory.empty()) dlg->setDirectory(FromUtf8(c.directory));
  detail::Setup s{c.owner, c.layout, c.library, false, {}, c.showHelp, false, c.hook};
  const auto path = detail::Run(dlg, s, true, true, {}, {}, nullptr, nullptr, nullptr);
  if (!path) return false;
  c.directory = *path;
  return true;
}

}  // namespace corvil::platform
