// libFuzzer entry for the text of the settings files. The input is an edit
// and a file: the first byte chooses the edit (0: set a key, 1: remove a
// key, 2: remove a section, modulo 3), then come the section, key and value
// of the edit, each ended by a NUL, and the rest is the file.
//
// Checked: a read and a rewrite give back the file's bytes (in UTF-8 when the
// file was in Windows-1252); the rewrite reads back the same; an edit keeps
// every line it does not touch, a set key reads back as set, and a refused
// or idle edit changes nothing.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "common/charset.h"
#include "shell/settings/profile_text.h"
#include "tests/support/fuzz_support.h"

namespace {

using corvil::fuzz::Fail;
using corvil::profile::Edit;
using corvil::profile::ProfileText;

// The lines of a text, without their line ends (CR LF or LF) and the CRs
// before them: a new line end goes after a last line that ends in a CR, and
// a last line may get or lose its line end.
std::vector<std::string_view> Lines(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // kept apart from the lines
  std::vector<std::string_view> lines;
  size_t pos = 0;
  for (;;) {
    const size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == text.npos ? text.npos : nl - pos);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (nl != text.npos || !line.empty()) lines.push_back(line);
    if (nl == text.npos) return lines;
    pos = nl + 1;
  }
}

// How many lines of `before` and `after` differ once their common first and
// last lines are set aside.
std::pair<size_t, size_t> Changed(std::string_view before, std::string_view after) {
  const auto a = Lines(before), b = Lines(after);
  size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
    ++tail;
  return {a.size() - head - tail, b.size() - head - tail};
}

// Every line of `after` is a line of `before`, in the same order.
bool LinesKept(std::string_view before, std::string_view after) {
  const auto a = Lines(before), b = Lines(after);
  size_t i = 0;
  for (std::string_view line : b) {
    while (i < a.size() && a[i] != line) ++i;
    if (i++ == a.size()) return false;
  }
  return true;
}

[[noreturn]] void Fail(const std::string& what, const std::string& before,
                       const std::string& after) {
  std::fwrite(before.data(), 1, before.size(), stderr);
  std::fwrite("\n----\n", 1, 6, stderr);
  std::fwrite(after.data(), 1, after.size(), stderr);
  Fail(what);
}

std::string_view Field(std::string_view& in) {
  const size_t end = in.find('\0');
  std::string_view f = in.substr(0, end);
  in.remove_prefix(end == in.npos ? in.size() : end + 1);
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string_view in(reinterpret_cast<const char*>(data) + 1, size - 1);
  const int edit = data[0] % 3;
  const std::string_view section = Field(in), key = Field(in), value = Field(in);
  const std::string_view file = in;

  ProfileText text = ProfileText::Parse(file);
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  const bool bom = file.substr(0, 3) == kBom;
  const std::string_view body = bom ? file.substr(3) : file;
  const std::string expected =
      (bom ? std::string(kBom) : "") + (corvil::charset::IsValidUtf8(body)
                                            ? std::string(body)
                                            : corvil::charset::Cp1252ToUtf8(body));
  const std::string before = text.Serialize();
  if (before != expected) Fail("a read and a rewrite changed the file");
  if (ProfileText::Parse(before).Serialize() != before)
    Fail("the rewrite does not read back the same");
  if (ProfileText::Parse(before).Sections() != text.Sections())
    Fail("the rewrite has other sections");

  Edit result;
  if (edit == 0)
    result = text.Set(section, key, value);
  else if (edit == 1)
    result = text.RemoveKey(section, key);
  else
    result = text.RemoveSection(section);
  const std::string after = text.Serialize();
  if (result != Edit::Changed) {
    if (after != before) Fail("an edit that changed nothing changed the text");
    return 0;
  }
  if (after == before) Fail("an edit said to change the text left it as it was");
  if (edit == 0) {
    const auto [removed, added] = Changed(before, after);
    // A new section: a blank line, the header and the key.
    if (removed > 1 || added > 3) Fail("setting a key changed other lines", before, after);
    const auto found = ProfileText::Parse(after).Find(section, key);
    if (!found || *found != value) Fail("a key set does not read back");
  } else {
    if (!LinesKept(before, after)) Fail("a removal changed other lines", before, after);
    if (edit == 1 && ProfileText::Parse(after).Find(section, key))
      Fail("a removed key is still there");
  }
  return 0;
}
