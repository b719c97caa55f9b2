#include "transfer/ite/text_reader.h"

namespace corvil::ite {

namespace {
constexpr std::uint8_t kEsc = 0x1B, kSyn = 0x16, kSs2 = 0x19, kUs = 0x1F;
}

void TextReader::Start(std::uint8_t control) {
  control_ = control;
  reading_ = true;
  skipNext_ = skipLine_ = lastWasCr_ = false;
  text_.clear();
  shown_ = 0;
}

void TextReader::Store(char c) {
  if (text_.size() < kTextStoredMax) text_.push_back(c);
}

bool TextReader::Feed(std::uint8_t byte) {
  if (!reading_) return false;
  if (byte == 0) return true;
  if (byte == control_) {
    reading_ = false;
    return false;
  }
  if (skipLine_) {
    // A row address: everything up to the line feed that ends it.
    if (byte == '\n') skipLine_ = false;
  } else if (skipNext_) {
    skipNext_ = false;
  } else if (byte == '\n' && lastWasCr_) {
    // CR LF, the usual line end, is one line end, not two.
  } else if (byte == '\r' || byte == '\n') {
    Store('\r');
    Store('\n');
  } else if (byte == kEsc || byte == kSyn || byte == kSs2) {
    skipNext_ = true;
  } else if (byte == kUs) {
    skipLine_ = true;
  } else if (byte >= 0x20 && byte <= 0x7E) {
    Store(static_cast<char>(byte));
  }
  lastWasCr_ = byte == '\r';
  return reading_;
}

std::string TextReader::TakeNew() {
  std::string fresh = text_.substr(shown_);
  shown_ = text_.size();
  return fresh;
}

}  // namespace corvil::ite
