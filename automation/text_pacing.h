// The pacing decisions of the text sender, as pure functions: how a line is
// cut into pieces that fit the page, and which sign of the server the page
// shows after a reply (end of line, end of page, page change).
#pragma once

#include <cstddef>
#include <string_view>

#include "shell/settings/text_send_keys.h"
#include "terminal/page.h"

namespace corvil::automation {

// The first `send` characters go now; the rest of the line starts at
// `rest` (one blank at the cut is dropped, so rest may be send + 1).
struct Piece {
  size_t send = 0;
  size_t rest = 0;
};

// The piece of `line` that goes next on a page `width` columns wide. With
// `split` a line of `width` characters or more is cut at its last word
// boundary and no piece is longer than width - 1; without it the line goes
// `width` characters at a time.
Piece NextPiece(std::string_view line, int width, bool split);

enum class PacingSign { None = 0, LineEnd = 1, PageEnd = 2, PageChange = 3 };

// The sign the page shows once something was received after a reply: the
// end of page and the page change first, then the end of line.
PacingSign SignOnPage(const settings::TextSendParams& params, const terminal::Page& page);

// Whether pasted `text` is typed at once rather than sent as a file: a
// single line, without a line end, that fits on the cursor's row.
bool TypedAtOnce(std::string_view text, int cursorColumn, int width);

// Whether `text` stands on `row` from column `column` (counted from 1).
bool TextStandsAt(const terminal::Page& page, int row, int column, std::string_view text);

}  // namespace corvil::automation
