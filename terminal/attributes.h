// The 32-bit attribute word of a page cell, and the character forms.
#pragma once

#include <cstdint>

namespace corvil::terminal {

// Character forms (bits 4-6 of the attribute word, and the current form).
enum Form : uint8_t {
  kFormNormal = 0,
  kFormDoubleWidth = 1,
  kFormDoubleHeight = 2,
  kFormDoubleSize = 3,
  kFormMosaic = 4,
};

namespace attr {
constexpr uint32_t kInverse = 1u << 0;
constexpr uint32_t kUnderline = 1u << 1;  // disjoint on a mosaic cell
constexpr uint32_t kTopHalf = 1u << 2;
constexpr uint32_t kRightHalf = 1u << 3;
constexpr int kFormShift = 4;
constexpr uint32_t kFormMask = 7u << kFormShift;
constexpr uint32_t kUnderlineDelimiter = 1u << 7;
constexpr int kForegroundShift = 8;
constexpr uint32_t kForegroundMask = 15u << kForegroundShift;
constexpr int kBackgroundShift = 12;
constexpr uint32_t kBackgroundMask = 7u << kBackgroundShift;
constexpr uint32_t kColourDelimiter = 1u << 15;
constexpr int kPhotoColumnShift = 16;
constexpr uint32_t kPhotoColumnMask = 0xFFu << kPhotoColumnShift;
constexpr int kPhotoNumberShift = 24;
constexpr uint32_t kPhotoNumberMask = 0x3Fu << kPhotoNumberShift;
constexpr uint32_t kPhoto = 1u << 30;
constexpr uint32_t kDownloadable = 1u << 31;

// Blank cells: mosaic form, both delimiters, black on black in 40 columns.
constexpr uint32_t kBlankVideotex = 0x80C0;
constexpr uint32_t kBlankText = 0;

constexpr int FormOf(uint32_t word) { return (word & kFormMask) >> kFormShift; }
constexpr int ForegroundOf(uint32_t word) { return (word & kForegroundMask) >> kForegroundShift; }
constexpr int BackgroundOf(uint32_t word) { return (word & kBackgroundMask) >> kBackgroundShift; }
constexpr bool IsDoubleWidth(int form) {
  return form == kFormDoubleWidth || form == kFormDoubleSize;
}
constexpr bool IsDoubleHeight(int form) {
  return form == kFormDoubleHeight || form == kFormDoubleSize;
}
}  // namespace attr

}  // namespace corvil::terminal
