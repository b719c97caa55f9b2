// The redraw part of the terminal host, forwarded to a renderer, on top of
// any host: the main window's host and corvil-render's stream host take it
// as their base and add the rest (input, the line, commands, the window side
// of a mode change).
#pragma once

#include <utility>

#include "display/renderer.h"
#include "terminal/host.h"

namespace corvil::display {

template <typename Base = terminal::Host>
class RenderingHost : public Base {
 public:
  template <typename... Args>
  explicit RenderingHost(Args&&... args) : Base(std::forward<Args>(args)...) {}

  // Without a renderer the requests are dropped.
  void UseRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* renderer() const { return renderer_; }

  void DrawCell(int row, int col) override {
    if (renderer_) renderer_->DrawCell(row, col);
  }
  void DrawText(int row, int col, int count) override {
    if (renderer_) renderer_->DrawText(row, col, count);
  }
  void RedrawRect(int top, int left, int bottom, int right) override {
    if (renderer_) renderer_->RedrawRect(top, left, bottom, right);
  }
  void RedrawAll() override {
    if (renderer_) renderer_->RedrawAll();
  }
  void ScrollUp(int top, int n) override {
    if (renderer_) renderer_->ScrollUp(top, n);
  }
  void ScrollDown(int top, int n) override {
    if (renderer_) renderer_->ScrollDown(top, n);
  }
  void InsertCells(int row, int col, int n) override {
    if (renderer_) renderer_->InsertCells(row, col, n);
  }
  void DeleteCells(int row, int col, int n) override {
    if (renderer_) renderer_->DeleteCells(row, col, n);
  }
  void GlyphDefined(int set, int code) override {
    if (renderer_) renderer_->GlyphDefined(set, code);
  }
  void CaretMoved() override {
    if (renderer_) renderer_->CaretMoved();
  }
  // A page reset takes the splash down; the clear that follows repaints.
  void PageResetting() override {
    if (renderer_) renderer_->DropSplash(false);
  }

 private:
  Renderer* renderer_ = nullptr;
};

}  // namespace corvil::display
