// The icons, 32 x 32: the program's terminal, the modem line of the About
// box and the file kinds of the ITE list.
#include "resources/artwork/pictures.h"
#include "resources/ids.h"

namespace corvil::artwork {
namespace {

// A small terminal; `screen` is the colour behind the page.
void Terminal(Canvas& c, uint8_t screen, bool letter) {
  c.FillRect(3, 2, 28, 21, Silver);
  c.Line(3, 2, 28, 2, White);
  c.FrameRect(2, 1, 29, 22, Black);
  c.FillRect(6, 5, 25, 18, Grey);
  c.FillRect(7, 6, 24, 17, screen);
  if (letter) {
    c.Text(13, 8, "C", 1, 0, Yellow);
    c.FillRect(9, 16, 22, 16, Cyan);
  } else {
    static constexpr uint8_t kBanner[] = {Red, Yellow, Green, Cyan, Magenta, Blue};
    for (int i = 0; i < 6; ++i) c.FillRect(7 + 3 * i, 7, 9 + 3 * i, 8, kBanner[i]);
    for (int y = 10; y <= 16; y += 2) c.Line(8, y, y == 14 ? 17 : 22, y, White);
  }
  c.FillRect(12, 23, 19, 24, Grey);
  const int kb[] = {5, 25, 26, 25, 29, 30, 2, 30};
  c.FillPolygon(kb, 4, Silver);
  c.Line(2, 30, 29, 30, Black);
  c.Line(5, 25, 26, 25, Black);
  for (int x = 6; x <= 24; x += 3) c.Line(x, 27, x + 1, 27, Grey);
  for (int x = 5; x <= 25; x += 3) c.Line(x, 29, x + 1, 29, Grey);
}

// The line to the service: a blue disc crossed by a lightning bolt.
void Line(Canvas& c) {
  c.FillEllipse(15, 15, 14, 14, Black);
  c.FillEllipse(15, 15, 13, 13, Blue);
  c.FillEllipse(13, 12, 8, 7, Navy);
  c.FillEllipse(15, 15, 13, 13, Blue);
  const int bolt[] = {18, 3, 9, 17, 15, 17, 11, 29, 23, 13, 17, 13, 21, 3};
  // Two convex halves of the bolt.
  const int upper[] = {bolt[0],  bolt[1], bolt[12], bolt[13], bolt[10],
                       bolt[11], bolt[4], bolt[5],  bolt[2],  bolt[3]};
  const int lower[] = {bolt[4], bolt[5], bolt[10], bolt[11], bolt[8], bolt[9], bolt[6], bolt[7]};
  c.FillPolygon(upper, 5, Yellow);
  c.FillPolygon(lower, 4, Yellow);
  for (int i = 0; i < 7; ++i) {
    const int j = (i + 1) % 7;
    c.Line(bolt[2 * i], bolt[2 * i + 1], bolt[2 * j], bolt[2 * j + 1], Olive);
  }
}

void Folder(Canvas& c) {
  c.FillRect(3, 7, 13, 10, Yellow);
  c.FrameRect(2, 6, 14, 10, Olive);
  c.FillRect(3, 10, 28, 26, Yellow);
  c.FrameRect(2, 10, 29, 27, Olive);
  c.Line(3, 11, 28, 11, White);
  c.Line(30, 12, 30, 28, Black);
  c.Line(4, 28, 30, 28, Black);
}

// A sheet with its top right corner folded.
void Sheet(Canvas& c) {
  const int page[] = {6, 2, 20, 2, 26, 8, 26, 29, 6, 29};
  c.FillPolygon(page, 5, White);
  c.Line(6, 2, 20, 2, Grey);
  c.Line(20, 2, 26, 8, Grey);
  c.Line(26, 8, 26, 29, Grey);
  c.Line(26, 29, 6, 29, Grey);
  c.Line(6, 29, 6, 2, Grey);
  c.Line(20, 2, 20, 8, Grey);
  c.Line(20, 8, 26, 8, Grey);
  c.FillRect(21, 3, 21, 7, Silver);
  c.Line(27, 9, 27, 30, Black);
  c.Line(7, 30, 27, 30, Black);
}

void File(Canvas& c) {
  Sheet(c);
  // A binary file: rows of blocks.
  for (int y = 12; y <= 24; y += 4)
    for (int x = 9; x <= 21; x += 4)
      if ((x + y) % 3 != 0) c.FillRect(x, y, x + 2, y + 2, Blue);
}

void Text(Canvas& c) {
  Sheet(c);
  for (int y = 11; y <= 25; y += 3) c.Line(9, y, y == 25 ? 16 : 23, y, Black);
}

// A box of files held by a strap.
void Archive(Canvas& c) {
  c.FillRect(4, 9, 27, 28, DarkRed);
  c.FrameRect(3, 8, 28, 29, Black);
  const int lid[] = {3, 8, 8, 3, 31, 3, 28, 8};
  c.FillPolygon(lid, 4, Red);
  c.Line(3, 8, 8, 3, Black);
  c.Line(8, 3, 30, 3, Black);
  c.Line(30, 3, 28, 8, Black);
  c.FillRect(14, 4, 17, 28, Yellow);
  c.FillRect(12, 15, 19, 19, Olive);
  c.FrameRect(12, 15, 19, 19, Black);
  c.Line(29, 9, 30, 4, Black);
}

}  // namespace

bool DrawIcon(int id, Canvas& out) {
  out = Canvas(32, 32, Transparent);
  switch (id) {
    case icon::AboutLeft:
      Terminal(out, Navy, false);
      return true;
    case icon::Program:
      Terminal(out, Blue, true);
      return true;
    case icon::AboutRight:
      Line(out);
      return true;
    case icon::Directory:
      Folder(out);
      return true;
    case icon::File:
      File(out);
      return true;
    case icon::Archive:
      Archive(out);
      return true;
    case icon::Text:
      Text(out);
      return true;
  }
  return false;
}

}  // namespace corvil::artwork
