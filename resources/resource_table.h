// The resource table: what a resource library file (CVILRESF.FRN, or a
// translated set under another file name) holds, and the one entry point
// through which a program reaches it.
//
// A resource library is a shared object that exports one C function,
//
//     extern "C" const corvil::res::Table* corvil_resources(void);
//
// returning a pointer to constant data that lives as long as the library is
// loaded. It runs no other code. The loader checks `magic`, `version` and the
// record sizes before it uses anything, so a library built against another
// layout is refused rather than misread.
//
// Texts. Every text is a NUL-terminated string of Windows-1252 bytes, the
// program's own character set; it is converted to Unicode only where it is
// shown. Conventions inside texts: "&" marks the mnemonic letter ("&&" is a
// literal "&"); a TAB (0x09) in a menu item separates the label from the
// shortcut shown at the right; a menu-bar item whose text begins with 0x08 is
// placed at the right end of the bar (the 0x08 is not shown); a CR (0x0D) or
// LF (0x0A) in a static text breaks the line.
//
// Strings. `strings` lists (id, text) pairs in increasing id order, ids
// unique. A missing id is a missing string.
//
// Menus. A menu is a tree: `items` of the bar, each either a command item
// (`id` = the command posted when chosen), a separator (flag Separator, no
// text) or a pop-up (flag Popup, `id` 0, `children`). Flags Grayed and
// Checked give the state when the menu is loaded.
//
// Accelerators. A table maps keys to commands and is searched in order.
// With flag Virtual, `key` is a key code of namespace `vk` and the Shift,
// Control and Alt flags must match the modifiers held exactly. Without it,
// `key` is a character: the entry matches that character typed, with Alt
// held when the Alt flag is set (the upper- and lower-case letters are two
// entries).
//
// Dialog templates. A dialog has a caption, a font (face and size in
// points), a position and size in dialog units, window flags and its
// controls in tab order. A dialog unit is a quarter of the dialog font's
// average character width horizontally and an eighth of its height
// vertically: x_pixels = x * avg_char_width / 4, y_pixels = y * height / 8.
// Positions are relative to the top left of the client area (of the dialog
// for controls, of the owner's client area for the dialog itself).
// A control has an identifier (ctl::None when the program never addresses
// it), a kind, style flags, an optional text and its rectangle:
//
//   kind         text                      styles that apply
//   PushButton   label                     Default (the Enter button)
//   CheckBox     label                     Checked (starts ticked)
//   RadioButton  label                     Checked; Group starts a set
//   GroupBox     title or none             -
//   Label        text                      AlignCenter, AlignRight, NoPrefix,
//                                          Sunken (a framed value field)
//   Frame        none                      Sunken; OwnerDraw (the program
//                                          paints it); TabStop (takes focus)
//   Icon         none; `icon` = icon id    -
//   Edit         initial text or none      Password, ReadOnly, Multiline,
//                                          AutoHScroll, VScroll, HScroll,
//                                          FixedFont, Number
//   ListBox      none                      Sort, MultipleSel, OwnerDraw,
//                                          MultiColumn, VScroll, HScroll
//   ComboBox     none                      exactly one of ComboSimple,
//                                          ComboDropDown (editable),
//                                          ComboDropList (choice only);
//                                          Sort, VScroll. `cy` includes the
//                                          height of the dropped list.
//   ScrollBar    none                      Vertical (else horizontal)
//
// For every kind: Hidden (created invisible), Disabled (created greyed),
// TabStop (reached with Tab) and Group (starts a group for the arrow keys).
//
// Bitmaps. An indexed picture: `width` x `height` pixels, a palette of
// `colour_count` (at most 16) 0x00RRGGBB colours, and rows from top to
// bottom, `stride` bytes each, two pixels per byte (the left pixel in the
// high nibble), each nibble an index into the palette.
//
// Icons. A 32 x 32 picture in the bitmap form above plus a transparency mask:
// 32 rows of 4 bytes, the leftmost pixel in the high bit of the first byte,
// a set bit marking a transparent pixel. An icon may also carry a
// monochrome image in the same 1-bit form, a set bit for white, used where
// only two colours can be shown.
#pragma once

#include <cstdint>

namespace corvil::res {

constexpr uint32_t kMagic = 0x53525643;  // "CVRS" read as little-endian bytes
constexpr uint16_t kVersion = 1;
constexpr const char* kEntryPoint = "corvil_resources";

struct String {
  uint16_t id;
  const char* text;
};

struct StringTable {
  const String* entries;  // increasing ids
  uint16_t entry_count;
};

namespace menuflag {
constexpr uint16_t Popup = 0x0001;
constexpr uint16_t Separator = 0x0002;
constexpr uint16_t Grayed = 0x0004;
constexpr uint16_t Checked = 0x0008;
}  // namespace menuflag

struct MenuItem {
  uint16_t id;
  uint16_t flags;
  const char* text;          // nullptr for a separator
  const MenuItem* children;  // a pop-up's items
  uint16_t child_count;
};

struct Menu {
  const char* name;
  const MenuItem* items;
  uint16_t item_count;
};

namespace accelflag {
constexpr uint8_t Virtual = 0x01;
constexpr uint8_t Shift = 0x04;
constexpr uint8_t Control = 0x08;
constexpr uint8_t Alt = 0x10;
}  // namespace accelflag

// Key codes of virtual-key accelerators (the customary PC numbering).
namespace vk {
constexpr uint16_t Backspace = 0x08;
constexpr uint16_t Tab = 0x09;
constexpr uint16_t Return = 0x0D;
constexpr uint16_t Pause = 0x13;
constexpr uint16_t Escape = 0x1B;
constexpr uint16_t PageUp = 0x21;
constexpr uint16_t PageDown = 0x22;
constexpr uint16_t End = 0x23;
constexpr uint16_t Home = 0x24;
constexpr uint16_t Left = 0x25;
constexpr uint16_t Up = 0x26;
constexpr uint16_t Right = 0x27;
constexpr uint16_t Down = 0x28;
constexpr uint16_t Insert = 0x2D;
constexpr uint16_t Delete = 0x2E;
constexpr uint16_t F1 = 0x70;  // F1 + n is F(n + 1), up to F12
constexpr uint16_t F10 = 0x79;
constexpr uint16_t F12 = 0x7B;
}  // namespace vk

struct Accelerator {
  uint8_t flags;
  uint16_t key;
  uint16_t command;
};

struct AcceleratorTable {
  const char* name;
  const Accelerator* entries;
  uint16_t entry_count;
};

enum class Kind : uint16_t {
  PushButton,
  CheckBox,
  RadioButton,
  GroupBox,
  Label,
  Frame,
  Icon,
  Edit,
  ListBox,
  ComboBox,
  ScrollBar,
};

namespace style {
constexpr uint32_t Hidden = 1u << 0;
constexpr uint32_t Disabled = 1u << 1;
constexpr uint32_t TabStop = 1u << 2;
constexpr uint32_t Group = 1u << 3;
constexpr uint32_t Default = 1u << 4;
constexpr uint32_t Checked = 1u << 5;
constexpr uint32_t AlignCenter = 1u << 6;
constexpr uint32_t AlignRight = 1u << 7;
constexpr uint32_t NoPrefix = 1u << 8;
constexpr uint32_t Sunken = 1u << 9;
constexpr uint32_t OwnerDraw = 1u << 10;
constexpr uint32_t Password = 1u << 11;
constexpr uint32_t ReadOnly = 1u << 12;
constexpr uint32_t Multiline = 1u << 13;
constexpr uint32_t AutoHScroll = 1u << 14;
constexpr uint32_t VScroll = 1u << 15;
constexpr uint32_t HScroll = 1u << 16;
constexpr uint32_t FixedFont = 1u << 17;
constexpr uint32_t Number = 1u << 18;
constexpr uint32_t Sort = 1u << 19;
constexpr uint32_t MultipleSel = 1u << 20;
constexpr uint32_t MultiColumn = 1u << 21;
constexpr uint32_t ComboSimple = 1u << 22;
constexpr uint32_t ComboDropDown = 1u << 23;
constexpr uint32_t ComboDropList = 1u << 24;
constexpr uint32_t Vertical = 1u << 25;
}  // namespace style

struct Control {
  int16_t id;  // ctl::None when none
  Kind kind;
  uint32_t style;
  const char* text;  // nullptr when none
  int16_t x, y, cx, cy;
  uint16_t icon;  // kind Icon: the icon's id
};

namespace dialogflag {
constexpr uint32_t Caption = 1u << 0;
constexpr uint32_t SystemMenu = 1u << 1;
constexpr uint32_t MinimizeBox = 1u << 2;
constexpr uint32_t ToolWindow = 1u << 3;  // a small floating window (keypads, bars)
}  // namespace dialogflag

struct Dialog {
  uint16_t id;
  const char* caption;
  const char* font_face;
  uint16_t font_points;
  int16_t x, y, cx, cy;
  uint32_t flags;
  const Control* controls;
  uint16_t control_count;
};

struct Bitmap {
  const char* name;
  uint16_t width, height;
  uint16_t stride;  // bytes per row
  uint16_t colour_count;
  const uint32_t* palette;
  const uint8_t* pixels;
};

struct Icon {
  uint16_t id;
  Bitmap image;               // 32 x 32, 16 colours; `name` is nullptr
  const uint8_t* mask;        // 32 rows of 4 bytes; 1 = transparent
  const uint8_t* monochrome;  // nullptr, or 32 rows of 4 bytes; 1 = white
};

struct Table {
  uint32_t magic;
  uint16_t version;
  // sizeof of each record as built; the loader compares them with its own.
  uint16_t table_size, string_size, menu_item_size, accelerator_size;
  uint16_t control_size, dialog_size, bitmap_size, icon_size;
  const char* language;  // "fr" for the French set
  const StringTable* strings;
  const Menu* const* menus;
  uint16_t menu_count;
  const AcceleratorTable* const* accelerator_tables;
  uint16_t accelerator_table_count;
  const Dialog* const* dialogs;
  uint16_t dialog_count;
  const Bitmap* const* bitmaps;
  uint16_t bitmap_count;
  const Icon* const* icons;
  uint16_t icon_count;
};

// The palette index of pixel (x, y) of a bitmap or an icon image.
inline uint8_t PixelIndex(const Bitmap& b, int x, int y) {
  const uint8_t byte = b.pixels[y * b.stride + x / 2];
  return (x & 1) ? (byte & 0x0F) : (byte >> 4);
}

// Bit (x, y) of a 32 x 32 one-bit image (an icon's mask or monochrome image).
inline bool IconBit(const uint8_t* rows, int x, int y) {
  return (rows[y * 4 + x / 8] >> (7 - x % 8)) & 1;
}

}  // namespace corvil::res
