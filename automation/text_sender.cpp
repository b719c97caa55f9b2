#include "automation/text_sender.h"

namespace corvil::automation {

void TextSender::Send(std::FILE* file) {
  if (file == nullptr) return;
  file_ = file;
  buffer_.clear();
  lineEndPending_ = false;
  host_.SetCancel(false);
  const bool hasReply = !IsNoReply(params_.line_reply);
  host_.BeginSending();
  // With the cursor after some text and a line reply set, that text is
  // taken first: the sending starts with the line reply and its wait.
  bool lineDone = true;
  if (host_.Page().cursor().column == 0 || !hasReply)
    lineDone = SendNextPiece(hasReply) || params_.split_line;
  while (file_ != nullptr) {
    if (lineDone || !hasReply) ReplyCycle();
    lineDone = SendNextPiece(hasReply) || params_.split_line;
  }
  host_.SetCancel(false);
  if (host_.QuitPending()) host_.CloseMainWindow();
}

void TextSender::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  buffer_.clear();
  host_.FinishSending();
}

bool TextSender::Drain(int tenths) {
  bool any = false;
  int b;
  while (!host_.CancelRequested() && (b = host_.NextByte(tenths)) >= 0) {
    any = true;
    if (b != 0) host_.DecodeByte(b);
  }
  return any;
}

// A line is read up to and including its LF, as much as the buffer holds. A
// lone LF ends a line as CR LF does: text files here mostly end lines so.
void TextSender::ReadLine() {
  while (buffer_.size() < kLineBuffer) {
    const int c = std::fgetc(file_);
    if (c == EOF) break;
    buffer_.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
}

bool TextSender::SendNextPiece(bool strip) {
  if (file_ == nullptr) return false;
  const auto atEnd = [this] {
    const int c = std::fgetc(file_);
    if (c == EOF) return true;
    std::ungetc(c, file_);
    return false;
  };
  if ((buffer_.empty() && atEnd()) || host_.CancelRequested()) {
    Close();
    return false;
  }
  if (buffer_.empty() || !lineEndPending_) {
    ReadLine();
    lineEndPending_ = false;
    if (strip && !buffer_.empty() && buffer_.back() == '\n') {
      buffer_.pop_back();
      if (!buffer_.empty() && buffer_.back() == '\r') buffer_.pop_back();
      lineEndPending_ = true;
    }
  }
  const Piece piece = NextPiece(buffer_, host_.Page().columns(), params_.split_line);
  for (size_t k = 0; k < piece.send; ++k) host_.Type(static_cast<uint8_t>(buffer_[k]));
  buffer_.erase(0, piece.rest);

  while (host_.OutputQueued() > kQueueHigh && !host_.CancelRequested()) {
    const int b = host_.NextByte(1);
    if (b > 0) host_.DecodeByte(b);
  }
  if (host_.CancelRequested()) {
    Close();
    return false;
  }
  // The echo: half a second for it to start, then until it pauses.
  if (params_.wait_line == 0 && piece.send > 0) {
    const int b = host_.NextByte(5);
    if (b >= 0) {
      if (b != 0) host_.DecodeByte(b);
      Drain(8);
    }
  }
  return buffer_.empty() && lineEndPending_;
}

PacingSign TextSender::CheckPacing(bool received) {
  if (received) return SignOnPage(params_, host_.Page());
  if (!params_.no_cursor_move) return PacingSign::None;
  const int b = host_.NextByte(10);
  if (b < 0) return PacingSign::PageEnd;
  if (b != 0) host_.DecodeByte(b);
  return PacingSign::None;
}

void TextSender::ReplyCycle() {
  PacingSign kind = PacingSign::LineEnd;
  for (;;) {
    const std::string& reply = kind == PacingSign::LineEnd   ? params_.line_reply
                               : kind == PacingSign::PageEnd ? params_.end_reply
                                                             : params_.page_reply;
    SendReply(reply, host_);
    if (params_.wait_line > 0) {
      Drain(params_.wait_line);
      if (host_.CancelRequested()) return;
      kind = CheckPacing(true);
      if (kind == PacingSign::None || kind == PacingSign::LineEnd) return;
      continue;
    }
    bool received = false;
    kind = PacingSign::None;
    for (int round = 0; round < kSignRounds; ++round) {
      received = Drain(1) || received;
      if (host_.CancelRequested()) return;
      kind = CheckPacing(received);
      if (kind != PacingSign::None || host_.CancelRequested()) break;
    }
    if (kind == PacingSign::LineEnd || host_.CancelRequested()) return;
    // No sign at all: the server is taken to have stopped answering.
    if (kind == PacingSign::None) {
      host_.SetCancel(true);
      return;
    }
  }
}

}  // namespace corvil::automation
