// The redraw part of the terminal host, forwarded to a renderer. The main
// window's host and corvil-render derive from it and add the rest (input,
// the line, commands, the window side of a mode change).
#pragma once

#include "display/renderer.h"
#include "terminal/host.h"

namespace corvil::display {

class RenderingHost : public terminal::Host {
 public:
  // No renderer yet: the requests are dropped.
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
