// libFuzzer entry for the page index of a capture file: the whole input is
// the file, scanned in memory and, through the file reader, from disk.
//
// Checked: the pages start at 0, follow one another, end at the end of the
// file (unless there were too many), are at most 8190 (only a clear screen alone may follow the
// last), and each starts where it can be played (its start is not past its end); the file on disk
// gives the same index as the bytes in memory.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "automation/page_index.h"
#include "tests/support/fuzz_support.h"

namespace {

using corvil::fuzz::Fail;
namespace au = corvil::automation;

void Check(const au::PageIndex& index, const std::string& bytes) {
  const int64_t size = static_cast<int64_t>(bytes.size());
  if (index.offsets.empty() || index.offsets[0] != 0) Fail("the first page does not start at 0");
  if (index.pages() > au::kMaxPages) Fail("more than the largest number of pages");
  for (size_t i = 1; i < index.offsets.size(); ++i)
    if (index.offsets[i] <= index.offsets[i - 1] || index.offsets[i] > size)
      Fail("page " + std::to_string(i) + " ends at " + std::to_string(index.offsets[i]));
  // Only a clear screen alone may be left after the last page.
  const int64_t last = index.offsets.back();
  const bool lone_clear = size - last == 1 && bytes[static_cast<size_t>(last)] == 0x0C;
  if (!index.truncated && index.pages() > 0 && last != size && !lone_clear)
    Fail("the last page ends at " + std::to_string(last) + ", not at the end");
  for (int p = 0; p < index.pages(); ++p)
    if (index.start(p) > index.end(p)) Fail("page " + std::to_string(p) + " starts after its end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  au::ByteReader memory;
  memory.OpenBytes(bytes);
  const au::PageIndex index = au::ScanPages(memory);
  Check(index, bytes);

  static const corvil::fuzz::Sandbox box("page-index-fuzz");
  const std::filesystem::path path = box.work() / "capture.cap";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(size));
  au::ByteReader file;
  if (!file.Open(path)) Fail("the capture file does not open");
  const au::PageIndex again = au::ScanPages(file);
  if (again.offsets != index.offsets || again.boundary != index.boundary ||
      again.truncated != index.truncated)
    Fail("the file on disk gives another index than its bytes");
  return 0;
}
