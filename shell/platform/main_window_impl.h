// The Qt side of a main window. Internal to the window services.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <memory>

#include "shell/platform/main_window.h"
#include "shell/platform/window_table.h"

class QVBoxLayout;

namespace corvil::platform::detail {

class MainWindow;

class ClientArea : public QWidget {
 public:
  ClientArea(MainWindow* owner, QWidget* parent);

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;

 private:
  void PostMouse(uint16_t message, QMouseEvent* e);
  MainWindow* owner_;
};

class MainFrame : public QWidget {
 public:
  explicit MainFrame(MainWindow* owner) : owner_(owner) {}

 protected:
  void closeEvent(QCloseEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  MainWindow* owner_;
};

class MainWindow : public QtWindow {
 public:
  MainWindow();
  QWidget* top() const override { return frame_; }
  QWidget* inputArea() const override { return content_; }
  void Dispose() override;

  ClientArea* client() const { return client_; }
  void SetMenuBar(QWidget* bar);
  uint16_t menu = 0;  // the menu set on the window

  // Painting on the client surface.
  void Invalidate(const QRect& r, bool erase);
  void Validate(const QRect& r);
  void PaintInvalid();  // WM_ERASEBKGND and WM_PAINT for what is invalid
  QPainter* Painter();  // the surface's painter, made when needed
  void DonePainting(const QRect& shown);
  bool inPaint() const { return inPaint_; }
  const QRect& paintRect() const { return paintRect_; }
  bool paintErase() const { return paintErase_; }
  QImage& surface() { return surface_; }
  void ResizeSurface(QSize size);
  void SetClientPainter(ClientPainter paint);
  // Draws the part `r` of the client area: from the client painter when
  // there is one, else from the surface once WM_PAINT painted it.
  void PaintClient(QPainter& p, const QRect& r);

  bool wasMinimized = false;

 private:
  QPointer<MainFrame> frame_;
  QWidget* content_ = nullptr;
  QVBoxLayout* layout_ = nullptr;
  ClientArea* client_ = nullptr;
  QImage surface_;
  QRegion invalid_;
  bool eraseWanted_ = false;
  std::unique_ptr<QPainter> painter_;
  bool inPaint_ = false;
  QRect paintRect_;
  bool paintErase_ = false;
  ClientPainter clientPainter_;
};

}  // namespace corvil::platform::detail
