#include "transfer/kermit_cancel.h"

#include "workers/kermit/block_check.h"

namespace corvil::transfer {
namespace {

int UnChar(std::uint8_t c) { return c - 32; }
// With or without the parity bit a line of 7 bits may carry.
bool IsControl(std::uint8_t c) { return (c & 0x7F) < 0x20 || (c & 0x7F) == 0x7F; }

// Index of the check-type field in a send-init's data, and the largest body
// kept: an extended packet's length field cannot pass 95 * 95 - 1.
constexpr std::size_t kCheckTypeField = 7;
constexpr std::size_t kMaxBody = 3 + kermit::kMaxLongLength + 3;

}  // namespace

void KermitCancel::Feed(const std::uint8_t* bytes, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) Take(bytes[i]);
}

void KermitCancel::Take(std::uint8_t byte) {
  if (IsControl(byte)) {
    // Data characters are never control characters (they go prefixed), so
    // a control byte is a mark, an end of line or padding.
    if (eolNext_) {
      eolNext_ = false;
      framing_.eol = byte;
      controlRun_ = previousRun_ = 0;
      return;
    }
    if (controlRun_ > 0 && control_ == byte) {
      ++controlRun_;
    } else {
      previous_ = control_;
      previousRun_ = controlRun_;
      control_ = byte;
      controlRun_ = 1;
    }
    // The bytes of another control character just before the mark are the
    // padding the far end asked for.
    mark_ = byte;
    padChar_ = previous_;
    padCount_ = previousRun_;
    step_ = Step::Length;
    body_.clear();
    return;
  }
  controlRun_ = previousRun_ = 0;
  eolNext_ = false;
  switch (step_) {
    case Step::Idle:
      return;
    case Step::Length: {
      body_ += static_cast<char>(byte);
      const int len = UnChar(byte);
      if (len == 0) {
        need_ = 6;  // LEN SEQ TYPE LENX1 LENX2 HCHECK, then the rest is known
      } else if (len >= 3 && len <= kermit::kMaxShortLength) {
        need_ = static_cast<std::size_t>(len) + 1;
      } else {
        step_ = Step::Idle;
        return;
      }
      step_ = Step::Body;
      return;
    }
    case Step::Body:
      body_ += static_cast<char>(byte);
      if (body_.size() == 6 && UnChar(static_cast<std::uint8_t>(body_[0])) == 0) {
        const std::string_view header(body_.data(), 5);
        if (UnChar(static_cast<std::uint8_t>(body_[5])) !=
            static_cast<int>(kermit::FoldedSum(header))) {
          step_ = Step::Idle;
          return;
        }
        need_ = 6 + static_cast<std::size_t>(UnChar(static_cast<std::uint8_t>(body_[3])) * 95 +
                                             UnChar(static_cast<std::uint8_t>(body_[4])));
        if (need_ > kMaxBody || need_ == 6) step_ = Step::Idle;
        return;
      }
      if (body_.size() == need_) Complete();
      return;
  }
}

// A whole packet if one block check type verifies it; the one the last
// packet used is tried first.
void KermitCancel::Complete() {
  step_ = Step::Idle;
  const int order[] = {checkType_, 1, 2, 3};
  for (const int type : order) {
    const std::size_t checkLength = static_cast<std::size_t>(kermit::CheckLength(type));
    const std::size_t header = UnChar(static_cast<std::uint8_t>(body_[0])) == 0 ? 6 : 3;
    if (body_.size() < header + checkLength) continue;
    const std::string_view covered(body_.data(), body_.size() - checkLength);
    if (kermit::CheckChars(type, kermit::CheckValue(type, covered)) !=
        std::string_view(body_).substr(covered.size()))
      continue;
    seen_ = true;
    seq_ = UnChar(static_cast<std::uint8_t>(body_[1])) & 63;
    checkType_ = type;
    framing_.mark = mark_;
    framing_.padCount = padCount_;
    framing_.padChar = padChar_;
    const char kind = body_[2];
    // The send-init and its answer carry the check type each side proposes.
    initExchange_ = kind == 'S' || kind == 'I' || (kind == 'Y' && seq_ == 0 && type == 1);
    if (initExchange_) {
      const std::string_view data = covered.substr(header);
      proposedCheck_ = data.size() > kCheckTypeField ? data[kCheckTypeField] - '0' : 1;
      if (proposedCheck_ < 1 || proposedCheck_ > 3) proposedCheck_ = 1;
    }
    eolNext_ = true;
    return;
  }
}

std::string KermitCancel::ErrorPackets(std::string_view text) const {
  std::string out;
  auto both = [&](int type) {
    out += kermit::BuildPacket(framing_, type, seq_, 'E', text);
    out += kermit::BuildPacket(framing_, type, (seq_ + 1) % 64, 'E', text);
  };
  both(checkType_);
  if (initExchange_ && proposedCheck_ != checkType_) both(proposedCheck_);
  return out;
}

}  // namespace corvil::transfer
