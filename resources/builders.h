// Short constructors for the definitions, so that each dialog reads as a list
// of controls with their rectangles in dialog units.
#pragma once

#include <array>
#include <cstddef>

#include "resources/ansi_text.h"
#include "resources/ids.h"
#include "resources/resource_table.h"

namespace corvil::res::build {

constexpr String S(int id, Text text) { return {static_cast<uint16_t>(id), text.bytes}; }

constexpr Control Make(int id, Kind kind, uint32_t st, Text text, int x, int y, int cx, int cy,
                       int icon_id = 0) {
  return {static_cast<int16_t>(id),
          kind,
          st,
          text.bytes,
          static_cast<int16_t>(x),
          static_cast<int16_t>(y),
          static_cast<int16_t>(cx),
          static_cast<int16_t>(cy),
          static_cast<uint16_t>(icon_id)};
}

constexpr Control Button(int id, Text text, int x, int y, int cx, int cy, uint32_t st = 0) {
  return Make(id, Kind::PushButton, style::TabStop | st, text, x, y, cx, cy);
}
constexpr Control DefButton(int id, Text text, int x, int y, int cx, int cy, uint32_t st = 0) {
  return Button(id, text, x, y, cx, cy, style::Default | st);
}
constexpr Control Check(int id, Text text, int x, int y, int cx, int cy, uint32_t st = 0) {
  return Make(id, Kind::CheckBox, style::TabStop | st, text, x, y, cx, cy);
}
// The first radio button of a set carries style::Group | style::TabStop.
constexpr Control Radio(int id, Text text, int x, int y, int cx, int cy, uint32_t st = 0) {
  return Make(id, Kind::RadioButton, st, text, x, y, cx, cy);
}
constexpr Control GroupBox(int id, Text text, int x, int y, int cx, int cy, uint32_t st = 0) {
  return Make(id, Kind::GroupBox, st, text, x, y, cx, cy);
}
constexpr Control Label(Text text, int x, int y, int cx, int cy, uint32_t st = 0) {
  return Make(ctl::None, Kind::Label, st, text, x, y, cx, cy);
}
constexpr Control Static(int id, Text text, int x, int y, int cx, int cy, uint32_t st = 0) {
  return Make(id, Kind::Label, st, text, x, y, cx, cy);
}
constexpr Control Frame(int id, int x, int y, int cx, int cy, uint32_t st = 0) {
  return Make(id, Kind::Frame, st, nullptr, x, y, cx, cy);
}
constexpr Control IconAt(int icon_id, int x, int y) {
  return Make(ctl::None, Kind::Icon, 0, nullptr, x, y, 20, 20, icon_id);
}
constexpr Control Edit(int id, int x, int y, int cx, int cy, uint32_t st = 0) {
  return Make(id, Kind::Edit, style::TabStop | style::AutoHScroll | st, nullptr, x, y, cx, cy);
}
constexpr Control List(int id, int x, int y, int cx, int cy, uint32_t st = 0) {
  return Make(id, Kind::ListBox, style::TabStop | style::VScroll | st, nullptr, x, y, cx, cy);
}
constexpr Control DropList(int id, int x, int y, int cx, int cy, uint32_t st = 0) {
  return Make(id, Kind::ComboBox, style::TabStop | style::VScroll | style::ComboDropList | st,
              nullptr, x, y, cx, cy);
}
constexpr Control DropDown(int id, int x, int y, int cx, int cy, uint32_t st = 0) {
  return Make(id, Kind::ComboBox, style::TabStop | style::VScroll | style::ComboDropDown | st,
              nullptr, x, y, cx, cy);
}
constexpr Control HBar(int id, int x, int y, int cx, int cy, uint32_t st = 0) {
  return Make(id, Kind::ScrollBar, style::TabStop | st, nullptr, x, y, cx, cy);
}
constexpr Control VBar(int id, int x, int y, int cx, int cy, uint32_t st = 0) {
  return Make(id, Kind::ScrollBar, style::Vertical | st, nullptr, x, y, cx, cy);
}

constexpr const char* kHelv = "Helv";
constexpr uint32_t kDialog = dialogflag::Caption | dialogflag::SystemMenu;

template <size_t N>
constexpr Dialog MakeDialog(int id, Text caption, int points, int x, int y, int cx, int cy,
                            uint32_t flags, const Control (&controls)[N]) {
  return {static_cast<uint16_t>(id),
          caption.bytes,
          kHelv,
          static_cast<uint16_t>(points),
          static_cast<int16_t>(x),
          static_cast<int16_t>(y),
          static_cast<int16_t>(cx),
          static_cast<int16_t>(cy),
          flags,
          controls,
          static_cast<uint16_t>(N)};
}

template <size_t N>
constexpr Dialog MakeDialog(int id, Text caption, int points, int x, int y, int cx, int cy,
                            uint32_t flags, const std::array<Control, N>& controls) {
  return {static_cast<uint16_t>(id),
          caption.bytes,
          kHelv,
          static_cast<uint16_t>(points),
          static_cast<int16_t>(x),
          static_cast<int16_t>(y),
          static_cast<int16_t>(cx),
          static_cast<int16_t>(cy),
          flags,
          controls.data(),
          static_cast<uint16_t>(N)};
}

constexpr MenuItem Item(int id, Text text, uint16_t flags = 0) {
  return {static_cast<uint16_t>(id), flags, text.bytes, nullptr, 0};
}
constexpr MenuItem Separator() { return {0, menuflag::Separator, nullptr, nullptr, 0}; }
template <size_t N>
constexpr MenuItem Popup(Text text, const MenuItem (&children)[N]) {
  return {0, menuflag::Popup, text.bytes, children, static_cast<uint16_t>(N)};
}

}  // namespace corvil::res::build
