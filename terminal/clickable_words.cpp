#include "terminal/clickable_words.h"

#include <cstring>

#include "common/ids.h"
#include "terminal/key_names.h"

namespace corvil::terminal {
namespace {

// On a Videotex file-list page, a name clicked in these rows is only typed,
// unless it is shown in kValidatedColour.
constexpr char kFileListTitle[] = "Nom du fichier";
constexpr int kFileListTitleRow = 3, kFileListTitleColumn = 4;
constexpr int kFileListFirstRow = 5, kFileListLastRow = 18;
constexpr int kValidatedColour = 2;

bool IsStarter(char c) { return c == '*' || c == '#'; }

}  // namespace

bool ClickableWords::CellOf(int x, int y, int& row, int& col) {
  const int width = host_.CellWidth(), height = host_.CellHeight();
  if (width <= 0 || height <= 0 || x < 0 || y < 0) return false;
  col = x / width;
  row = y / height;
  return true;
}

void ClickableWords::RemoveHighlight() {
  if (!highlighted_) return;
  host_.HideHighlight(rect_);
  highlighted_ = false;
  host_.ReleasePointer();
}

void ClickableWords::ButtonDown(int x, int y) {
  if (host_.TransferRunning()) {
    host_.Beep();
    return;
  }
  int row, col;
  if (!CellOf(x, y, row, col) || host_.PictureShown()) return;
  std::optional<ClickedWord> found = FindWord(page_, row, col);
  if (!found) return;
  RemoveHighlight();
  word_ = std::move(*found);
  if (word_.plain.size() == 1 && IsStarter(word_.plain[0])) return;
  const int width = host_.CellWidth(), height = host_.CellHeight();
  rect_ = PixelRect{word_.start_column * width, word_.top_row * height, word_.end_column * width,
                    (word_.row + 1) * height};
  host_.ShowHighlight(rect_);
  highlighted_ = true;
  host_.ConfinePointer();
}

void ClickableWords::CancelHighlight() { RemoveHighlight(); }

void ClickableWords::PointerMoved(int x, int y) {
  if (!highlighted_) return;
  const PixelRect page{0, 0, page_.columns() * host_.CellWidth(),
                       page_.rows() * host_.CellHeight()};
  if (!page.Contains(x, y)) RemoveHighlight();
}

bool ClickableWords::Validates(int release_row) const {
  if (page_.mode() != mode::Videotex40) return true;
  const size_t n = std::strlen(kFileListTitle);
  for (size_t i = 0; i < n; ++i)
    if (page_.Char(kFileListTitleRow, kFileListTitleColumn + static_cast<int>(i)) !=
        static_cast<uint8_t>(kFileListTitle[i]))
      return true;
  return release_row < kFileListFirstRow || release_row > kFileListLastRow ||
         attr::ForegroundOf(word_.attr) == kValidatedColour;
}

void ClickableWords::ButtonUp(int x, int y) {
  if (!highlighted_) return;
  // A picture that came up while the button was held: the highlight still
  // goes (the pointer must not stay confined), but nothing is sent.
  const bool picture = host_.PictureShown();
  RemoveHighlight();
  if (picture || !rect_.Contains(x, y)) return;

  std::string raw = word_.raw, plain = word_.plain;
  bool validate = false;
  if (IsStarter(plain[0])) {
    keyboard_.WriteByte(static_cast<uint8_t>(raw[0]));
    raw.erase(0, 1);
    plain.erase(0, 1);
    validate = true;
  }
  const int mode = page_.mode();
  const bool videotex = mode == mode::Videotex40 || mode == mode::Videotex80;
  if (videotex) {
    if (const int key = KeyNameCommand(plain)) {
      host_.PostCommand(key);
      return;
    }
  }
  const int height = host_.CellHeight();
  const int release_row = height > 0 ? y / height : word_.row;
  validate = validate || Validates(release_row);
  // Services print their "RSDL" code as "R35L" on the last row.
  if (raw == "R35L" && release_row == page_.kLastRow) raw = "RSDL";
  for (char c : raw) keyboard_.EncodeChar(static_cast<uint8_t>(c));
  if (!validate) return;
  if (videotex)
    host_.PostCommand(cmd::Envoi);
  else
    keyboard_.WriteByte('\r');
}

}  // namespace corvil::terminal
