// The redraw requests a host receives, written down one line each ("cell 3 7",
// "up 1 2", "glyph 0 33"): the scripted host of the terminal tests and the
// transcript host of the test pages log the same way.
#pragma once

#include <string>
#include <vector>

#include "terminal/host.h"

namespace corvil::terminal::testing {

template <typename Base>
class CallLog : public Base {
 public:
  using Base::Base;

  std::vector<std::string> calls;  // redraws and events, when `log_calls`
  bool log_calls = false;

  void DrawCell(int row, int col) override { Log("cell", row, col); }
  void DrawText(int row, int col, int count) override { Log("text", row, col, count); }
  void RedrawRect(int top, int left, int bottom, int right) override {
    Log("rect", top, left, bottom, right);
  }
  void RedrawAll() override { Log("all"); }
  void ScrollUp(int top, int n) override { Log("up", top, n); }
  void ScrollDown(int top, int n) override { Log("down", top, n); }
  void InsertCells(int row, int col, int n) override { Log("insert", row, col, n); }
  void DeleteCells(int row, int col, int n) override { Log("delete", row, col, n); }
  void GlyphDefined(int set, int code) override { Log("glyph", set, code); }

 protected:
  template <typename... Args>
  void Log(const char* what, Args... args) {
    if (!log_calls) return;
    std::string s = what;
    ((s += ' ', s += std::to_string(args)), ...);
    calls.push_back(s);
  }
};

}  // namespace corvil::terminal::testing
