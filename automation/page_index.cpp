#include "automation/page_index.h"

#include "automation/photo_extent.h"

namespace corvil::automation {
namespace {

constexpr int kMarkerByte = 0xFF;
constexpr int kSep = 0x13;
constexpr int kClear = 0x0C;
constexpr int kPhotoStart = 0xD8;  // 0xFF 0xD8 begins a photograph

// SEP followed by ENVOI, RETOUR, REPETITION, GUIDE, SOMMAIRE, SUITE or
// CONNEXION/FIN: the keys that end a page (ANNULATION and CORRECTION do not).
bool IsPageKey(int code) {
  switch (code) {
    case 0x41:
    case 0x42:
    case 0x43:
    case 0x44:
    case 0x46:
    case 0x48:
    case 0x49:
      return true;
    default:
      return false;
  }
}

class Scanner {
 public:
  explicit Scanner(ByteReader& in) : in_(in) { index_.offsets.reserve(kMaxPages + 2); }

  PageIndex Run() {
    in_.Get();  // the first byte never ends a page
    for (;;) {
      const int h = in_.Get();
      if (h < 0) break;
      DetectMode(h);
      if (IsBoundary(h)) {
        Add(in_.Position() - 1, h == kClear);
        SkipAfterBoundary();
      }
    }
    AddEnd(in_.Position());
    return std::move(index_);
  }

 private:
  bool markers() const { return index_.boundary == PageBoundary::Marker; }

  // The first marker, or the first SEP of a page key, decides what a page
  // boundary is; the boundaries found before it are dropped.
  void DetectMode(int h) {
    if (markers()) return;
    if (h == kMarkerByte && in_.Peek() == kMarkerByte) {
      index_.boundary = PageBoundary::Marker;
      Restart();
    } else if (h == kSep && index_.boundary != PageBoundary::Sep) {
      if (IsPageKey(in_.Peek())) {
        index_.boundary = PageBoundary::Sep;
        Restart();
      } else {
        in_.Get();  // the SEP's parameter is not examined
      }
    }
  }

  bool IsBoundary(int h) {
    if (h == kMarkerByte) {
      const int next = in_.Get();
      if (next == kPhotoStart) SkipPhoto(in_);
      return next == kMarkerByte;
    }
    if (index_.boundary == PageBoundary::Sep) return h == kSep;
    if (index_.boundary == PageBoundary::ClearScreen) return h == kClear;
    return false;
  }

  // The 0xFF bytes that follow, and the first other byte, are passed over.
  void SkipAfterBoundary() {
    int c;
    bool fill = false;
    while ((c = in_.Get()) == kMarkerByte) fill = true;
    if (fill && c == kPhotoStart) SkipPhoto(in_);
  }

  void Restart() {
    index_.offsets.resize(1);
    index_.truncated = false;
    lastWasClear_ = false;
  }

  void Add(int64_t b, bool clear) {
    if (!clear && b < index_.offsets.back() + kShortPage) return;  // joins the next page
    if (index_.pages() == kMaxPages) {
      index_.truncated = true;
      return;
    }
    index_.offsets.push_back(b);
    lastWasClear_ = clear;
  }

  // The end of the file ends the last page. A short tail after the last
  // boundary is not dropped: it joins the last page, or, after a clear
  // screen, stays a page of its own.
  void AddEnd(int64_t size) {
    if (index_.truncated) return;
    const int64_t last = index_.offsets.back();
    if (size >= last + kShortPage || index_.pages() == 0) {
      Add(size, false);
    } else if (lastWasClear_) {
      if (size > last + 1) Add(size, true);  // more than the clear screen itself
    } else {
      index_.offsets.back() = size;
    }
  }

  ByteReader& in_;
  PageIndex index_;
  bool lastWasClear_ = false;
};

}  // namespace

PageIndex ScanPages(ByteReader& in) { return Scanner(in).Run(); }

}  // namespace corvil::automation
