// libFuzzer entry for CORVIL.MDM: the whole input is the file.
//
// Checked: a file is read only when it carries its right check value, and
// then offers its sections; signing a file makes it readable, changes
// nothing but its check line, and signing it again changes nothing; every
// section is found by its name, the first of that name first.
#include <cstdint>
#include <string>
#include <string_view>

#include "comm/mdm_file.h"
#include "tests/support/fuzz_support.h"

namespace {

using corvil::fuzz::Fail;
namespace comm = corvil::comm;

void CheckParsed(const comm::MdmFile& f) {
  if (f.status != comm::MdmStatus::Ok) {
    if (!f.sections.empty()) Fail("sections offered from a file that is not read");
    return;
  }
  for (size_t i = 0; i < f.sections.size(); ++i) {
    const auto found = f.Find(f.sections[i].name);
    if (!found || *found > i || !comm::SameName(f.sections[*found].name, f.sections[i].name))
      Fail("section " + std::to_string(i) + " is not found by its name");
    for (size_t j = 0; j < *found; ++j)
      if (comm::SameName(f.sections[j].name, f.sections[i].name))
        Fail("a later section found before the first");
    for (const auto& [key, value] : f.sections[i].entries)
      if (key.empty() || !f.sections[i].Find(key)) Fail("an entry that is not found by its key");
  }
}

// The text without its first check line, where SignMdm puts or rewrites it.
std::string WithoutCheckLine(std::string_view text) {
  size_t start = 0;
  if (text.rfind(";Id=", 0) != 0) {
    start = text.find("\n;Id=");
    if (start == std::string_view::npos) return std::string(text);
    ++start;
  }
  size_t end = text.find('\n', start);
  end = end == std::string_view::npos ? text.size() : end;
  if (end > start && end < text.size() && text[end - 1] == '\r') --end;
  return std::string(text.substr(0, start)) + std::string(text.substr(end));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const comm::MdmFile file = comm::ParseMdm(text);
  CheckParsed(file);
  const auto stored = comm::MdmStoredCheck(text);
  if ((file.status == comm::MdmStatus::Ok) != (stored && *stored == comm::MdmCheckValue(text)))
    Fail("read without its check value, or refused with it");

  const std::string signed_text = comm::SignMdm(text);
  const comm::MdmFile again = comm::ParseMdm(signed_text);
  if (again.status != comm::MdmStatus::Ok) Fail("a signed file is not read");
  CheckParsed(again);
  if (comm::SignMdm(signed_text) != signed_text) Fail("signing twice changes the file");
  if (comm::MdmCheckValue(signed_text) != comm::MdmCheckValue(text))
    Fail("signing changed the checked lines");
  // Only the check line changes: the first one rewritten, or one put in front.
  if (text.find('\x1A') == std::string_view::npos) {
    const bool has_line =
        text.rfind(";Id=", 0) == 0 || text.find("\n;Id=") != std::string_view::npos;
    const bool kept = has_line ? WithoutCheckLine(signed_text) == WithoutCheckLine(text)
                               : signed_text.size() > text.size() &&
                                     signed_text.compare(signed_text.size() - text.size(),
                                                         text.size(), text) == 0;
    if (!kept) Fail("signing changed more than the check line");
  }
  if (file.status == comm::MdmStatus::Ok && again.sections.size() != file.sections.size())
    Fail("signing a good file changed its sections");
  return 0;
}
