/*
 * Provides two widgets that dialogs need beyond Qt's stock ones, a list of icons with names and a
 * progress bar, and the calls that fill them. Both classes stay private here: the dialog builder
 * gets them through factory functions as plain widgets, and the program reaches them by dialog
 * handle and control identifier. The list passes typed keys to the dialog procedure and waits for
 * its answer before acting on them itself. The bar only stores its state and paints from it.
 */
#include "shell/platform/dialog_drawn.h"

#include <algorithm>

#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>

#include "shell/platform/dialog.h"
#include "shell/platform/dialog_impl.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/qt_text.h"
#include "shell/platform/resource_images.h"

namespace corvil::platform {
namespace detail {
namespace {

// Each item 120 by 60 pixels, its icon 32 by 32 above its name.
constexpr int kItemWidth = 120, kItemHeight = 60, kIconSize = 32;

class IconList : public QListWidget {
 public:
  IconList(DialogWindow* dialog, int id) : dialog_(dialog), id_(id) {
    setViewMode(QListView::IconMode);
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    // Icon mode would otherwise let the user drag the items about.
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setGridSize(QSize(kItemWidth, kItemHeight));
    setIconSize(QSize(kIconSize, kIconSize));
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideNone);  // names of up to 16 characters fit the width
  }
  // The program searches by its own rule.
  void keyboardSearch(const QString&) override {}

 protected:
  // The message is sent only for an unmodified key in the range and once the dialog has a handle.
  // Qt's codes for letters are those of the capitals, so 'a' arrives as 'A'. If the procedure does
  // not take the key, the base class gets it, but with the search above emptied a letter selects
  // nothing.
  void keyPressEvent(QKeyEvent* e) override {
    const int key = e->key();
    if (key >= '0' && key <= 'Z' && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        dialog_->hwnd() != 0 &&
        SendMessage(dialog_->hwnd(), wm::VKeyToItem, static_cast<uint16_t>(key),
                    static_cast<uint32_t>(id_)) == -2)
      return;
    QListWidget::keyPressEvent(e);
  }

 private:
  DialogWindow* dialog_;
  int id_;
};

// Cyan, magenta up to the part done, and the text centred on it.
class Bar : public QWidget {
 public:
  // Values outside 0 to 1000 are clamped, so the fill never leaves the widget. update() only
  // schedules the painting.
  void Set(int permille, const QString& text) {
    permille_ = std::clamp(permille, 0, 1000);
    text_ = text;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 255, 255));
    // Painted over the full background: 450 of 1000 on a width of 200 fills 90 pixels. The text
    // comes last to lie on top.
    p.fillRect(QRect(0, 0, width() * permille_ / 1000, height()), QColor(255, 0, 255));
    p.setPen(Qt::black);
    p.drawText(rect(), Qt::AlignCenter, text_);
  }

 private:
  int permille_ = 0;
  QString text_;
};

}  // namespace

// Returned without a parent; BuildControls gives it one.
QWidget* MakeIconList(DialogWindow* dialog, int id) { return new IconList(dialog, id); }
QWidget* MakeBar() { return new Bar; }

}  // namespace detail

bool ListSetItemIcon(Hwnd dialog, int id, int index, const res::Icon* icon) {
  auto* d = detail::FindAs<detail::DialogWindow>(dialog);
  detail::ControlRec* c = d ? d->Control(id) : nullptr;
  auto* list = c ? qobject_cast<QListWidget*>(c->widget.data()) : nullptr;
  // The index must name an existing item, so the items have to be added before their icons.
  if (list == nullptr || index < 0 || index >= list->count()) return false;
  // A null icon clears the one the item had.
  list->item(index)->setIcon(icon ? QIcon(QPixmap::fromImage(IconImage(*icon))) : QIcon());
  list->item(index)->setTextAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  list->item(index)->setSizeHint(QSize(detail::kItemWidth, detail::kItemHeight));
  return true;
}

bool SetDlgItemBar(Hwnd dialog, int id, int permille, std::string_view text) {
  auto* d = detail::FindAs<detail::DialogWindow>(dialog);
  detail::ControlRec* c = d ? d->Control(id) : nullptr;
  // Bar has no Q_OBJECT macro, so qobject_cast cannot tell it apart. A frame without the OwnerDraw
  // style fails here.
  auto* bar = c ? dynamic_cast<detail::Bar*>(c->widget.data()) : nullptr;
  if (bar == nullptr) return false;
  bar->Set(permille, FromAnsi(text));
  return true;
}

}  // namespace corvil::platform
