#include "tests/terminal/fuzz/checked_run.h"

#include <cstdio>

#include "terminal/invariants.h"
#include "terminal/row_text.h"
#include "terminal/terminal.h"

namespace corvil::terminal::fuzz {

namespace {

// A decoder that keeps asking for bytes after the input has ended is stuck
// in a loop that a real line would turn into a hang.
constexpr int kMaxReadsPastEnd = 10000;

class CheckingHost : public Host {
 public:
  CheckingHost(const uint8_t* data, size_t size) : data_(data), size_(size) {
    const uint8_t line = size > 1 ? data[1] : 0;
    line_.modem_type = modem::Direct + (line & 3);
    replaying_ = line & 0x04;
    if (line & 0x08) number_ = (line & 0x10) ? "3615&  SERVICE" : "3615 CODE";
    line_.speed = (line & 0x10) ? 9600 : 1200;
    static constexpr Parity kParities[] = {Parity::None, Parity::Odd, Parity::Even, Parity::Mark};
    line_.parity = kParities[(line >> 5) & 3];
    waiting_when_left_ = line & 0x80;
    pos_ = size < 2 ? size : 2;
  }

  void Attach(const Page& page) { page_ = &page; }

  // Feeds every byte the decoder does not pull itself.
  void Run(Decoder& decoder) {
    while (pos_ < size_ && failure_.empty()) {
      decoder.DecodeByte(data_[pos_++]);
      Check();
    }
    if (!failure_.empty()) return;
    // Row text must cope with whatever is left on the page.
    char text[Page::kStorageColumns + 1];
    for (int row = 0; row < Page::kRows; ++row) {
      if (RowText(*page_, row, text) > page_->columns()) Fail("row text longer than the row");
    }
  }

  const std::string& failure() const { return failure_; }

  // ---- Host ---------------------------------------------------------------

  int NextByte(int tenths) override {
    Check();
    if (tenths < 0) Fail("negative time-out " + std::to_string(tenths));
    if (pos_ >= size_) {
      if (++reads_past_end_ == kMaxReadsPastEnd) Fail("still reading after the end of the input");
      return -1;
    }
    return data_[pos_++];
  }
  bool InputWaiting() override { return waiting_when_left_ && pos_ < size_; }
  bool Replaying() override { return replaying_; }
  LineParams Line() override { return line_; }
  std::string ArmedCallNumber() override { return number_; }
  void DisarmCall() override { number_.clear(); }
  void Send(const uint8_t* bytes, size_t count) override {
    if (bytes == nullptr || count == 0) Fail("empty answer sent");
  }
  void PostCommand(int command) override {
    if (command != cmd::Envoi) Fail("unexpected command " + std::to_string(command));
  }

  void DrawCell(int row, int col) override {
    if (!OnPage(row, col)) Fail(Call("DrawCell", row, col));
  }
  void DrawText(int row, int col, int count) override {
    if (count < 1 || !OnPage(row, col) || col + count > page_->columns())
      Fail(Call("DrawText", row, col, count));
  }
  void RedrawRect(int top, int left, int bottom, int right) override {
    if (top > bottom || left > right || !OnPage(top, left) || !OnPage(bottom, right))
      Fail(Call("RedrawRect", top, left, bottom, right));
  }
  void ScrollUp(int top, int n) override { CheckScroll("ScrollUp", top, n); }
  void ScrollDown(int top, int n) override { CheckScroll("ScrollDown", top, n); }
  void InsertCells(int row, int col, int n) override { CheckShift("InsertCells", row, col, n); }
  void DeleteCells(int row, int col, int n) override { CheckShift("DeleteCells", row, col, n); }
  void GlyphDefined(int set, int code) override {
    if (set < 0 || set > 1 || code <= 0x20 || code >= 0x7F) Fail(Call("GlyphDefined", set, code));
  }
  void ModeChanged(int mode) override {
    if (mode != page_->mode() || mode < mode::Videotex40 || mode > mode::Bbs)
      Fail(Call("ModeChanged", mode));
  }

 private:
  template <typename... Args>
  static std::string Call(const char* name, Args... args) {
    std::string s = name;
    s += '(';
    const char* sep = "";
    ((s += sep, s += std::to_string(args), sep = ", "), ...);
    return s + ") off the page";
  }

  bool OnPage(int row, int col) const {
    return row >= 0 && row < page_->rows() && col >= 0 && col < page_->columns();
  }
  void CheckScroll(const char* name, int top, int n) {
    if (top < 1 || top > Page::kLastRow || n < 1 || top + n > page_->rows())
      Fail(Call(name, top, n));
  }
  void CheckShift(const char* name, int row, int col, int n) {
    if (n < 1 || !OnPage(row, col) || col + n > page_->columns()) Fail(Call(name, row, col, n));
  }

  void Check() {
    if (failure_.empty() && page_ != nullptr) {
      if (std::string fault = CheckPageInvariants(*page_); !fault.empty()) Fail(fault);
    }
  }
  void Fail(const std::string& what) {
    if (!failure_.empty()) return;
    failure_ = what + " (mode " + std::to_string(page_ ? page_->mode() : 0) +
               ", after input byte " + std::to_string(pos_ == 0 ? 0 : pos_ - 1) + ")";
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  const Page* page_ = nullptr;
  LineParams line_;
  bool replaying_ = false;
  bool waiting_when_left_ = false;
  std::string number_;
  int reads_past_end_ = 0;
  std::string failure_;
};

}  // namespace

std::string RunChecked(const uint8_t* data, size_t size) {
  CheckingHost host(data, size);
  const int mode = mode::Videotex40 + (size > 0 ? data[0] & 3 : 0);
  Terminal term(host, mode);
  term.page.SetExtended(size > 0 && (data[0] & 4));
  host.Attach(term.page);
  host.Run(term.decoder);
  return host.failure();
}

}  // namespace corvil::terminal::fuzz
