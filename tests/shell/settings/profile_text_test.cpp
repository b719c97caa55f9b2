// The profile file text: what a lookup finds and what an edit leaves.
#include "shell/settings/profile_text.h"

#include <gtest/gtest.h>

#include <functional>

#include <optional>
#include <string>

#include "common/charset.h"

namespace corvil::profile {
namespace {

struct FindCase {
  const char* what;
  std::string file;
  std::string section;
  std::string key;
  std::optional<std::string> value;
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.what; }

class FindTest : public testing::TestWithParam<FindCase> {};

TEST_P(FindTest, FindsTheValue) {
  const FindCase& c = GetParam();
  EXPECT_EQ(ProfileText::Parse(c.file).Find(c.section, c.key), c.value) << c.what;
}

using std::nullopt;
using namespace std::string_literals;

// "Défaut" as the programs hold it (Windows-1252) and as the file holds it.
const std::string kDefaut =
    "D\xE9"
    "faut";
const std::string kDefautUtf8 =
    "D\xC3\xA9"
    "faut";

INSTANTIATE_TEST_SUITE_P(
    Profile, FindTest,
    testing::Values(FindCase{"plain", "[A]\nk=v\n", "A", "k", "v"},
                    FindCase{"names without regard to case", "[Section]\nFontSize=2\n", "SECTION",
                             "fontsize", "2"},
                    FindCase{"accented section, UTF-8 on disk", "[" + kDefautUtf8 + "]\nk=1\n",
                             kDefaut, "k", "1"},
                    FindCase{"accented capitals match",
                             "[D\xC3\x89"
                             "FAUT]\nk=1\n",
                             kDefaut, "k", "1"},
                    FindCase{"accented value decoded", "[A]\nk=" + kDefautUtf8 + "\n", "A", "k",
                             kDefaut},
                    FindCase{"Windows-1252 file", "[" + kDefaut + "]\nk=\xE9t\xE9\n", kDefaut, "k",
                             "\xE9t\xE9"},
                    FindCase{"byte order mark", "\xEF\xBB\xBF[A]\nk=v\n", "A", "k", "v"},
                    FindCase{"CR LF", "[A]\r\nk=v\r\n", "A", "k", "v"},
                    FindCase{"last line without end", "[A]\nk=v", "A", "k", "v"},
                    FindCase{"first key wins", "[A]\nk=1\nK=2\n", "A", "k", "1"},
                    FindCase{"first section wins", "[A]\nx=0\n[a]\nk=2\n", "A", "k", nullopt},
                    FindCase{"key of another section", "[A]\n[B]\nk=1\n", "A", "k", nullopt},
                    FindCase{"blanks trimmed", "  [ A ]  \n  k  =  v w \t\n", "A", "k", "v w"},
                    FindCase{"double quotes removed", "[A]\nk=\" v \"\n", "A", "k", " v "},
                    FindCase{"single quotes removed", "[A]\nk='v'\n", "A", "k", "v"},
                    FindCase{"unpaired quotes kept", "[A]\nk=\"v'\n", "A", "k", "\"v'"},
                    FindCase{"a lone quote kept", "[A]\nk=\"\n", "A", "k", "\""},
                    FindCase{"empty value", "[A]\nk=\n", "A", "k", ""},
                    FindCase{"value with '='", "[A]\nk=a=b\n", "A", "k", "a=b"},
                    FindCase{"line without '='", "[A]\nk\n", "A", "k", nullopt},
                    FindCase{"comment", "[A]\n;k=1\n", "A", "k", nullopt},
                    FindCase{"key before any section", "k=1\n[A]\n", "A", "k", nullopt},
                    FindCase{"header without ']'", "[A]\n[B\nk=1\n", "A", "k", "1"},
                    FindCase{"text after the header", "[A] ; note\nk=1\n", "A", "k", "1"},
                    FindCase{"value ends at a NUL", "[A]\nk=ab\0cd\n"s, "A", "k", "ab"},
                    FindCase{"missing section", "[A]\nk=1\n", "B", "k", nullopt},
                    FindCase{"empty file", "", "A", "k", nullopt}));

TEST(ProfileText, ListsSectionsAndKeysInFileOrderOnce) {
  const auto t = ProfileText::Parse("[B]\nx=1\ny\n;z=0\n[a]\nY=2\n[b]\nw=3\n[C]\nX=4\nx=5\n");
  EXPECT_EQ(t.Sections(), (std::vector<std::string>{"B", "a", "C"}));
  EXPECT_EQ(t.Keys("b"), (std::vector<std::string>{"x"}));
  EXPECT_EQ(t.Keys("c"), (std::vector<std::string>{"X"}));
  EXPECT_TRUE(t.Keys("none").empty());
}

struct EditCase {
  const char* what;
  std::string before;
  std::function<Edit(ProfileText&)> edit;
  Edit result;
  std::string after;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.what; }

class EditTest : public testing::TestWithParam<EditCase> {};

TEST_P(EditTest, RewritesOnlyWhatChanges) {
  const EditCase& c = GetParam();
  ProfileText t = ProfileText::Parse(c.before);
  EXPECT_EQ(c.edit(t), c.result) << c.what;
  EXPECT_EQ(t.Serialize(), c.after) << c.what;
}

auto Set(std::string s, std::string k, std::string v) {
  return [=](ProfileText& t) { return t.Set(s, k, v); };
}
auto RemoveKey(std::string s, std::string k) {
  return [=](ProfileText& t) { return t.RemoveKey(s, k); };
}
auto RemoveSection(std::string s) {
  return [=](ProfileText& t) { return t.RemoveSection(s); };
}

INSTANTIATE_TEST_SUITE_P(
    Profile, EditTest,
    testing::Values(
        EditCase{"new file", "", Set("A", "k", "v"), Edit::Changed, "[A]\nk=v\n"},
        EditCase{"value replaced, spelling and spacing kept",
                 "; top\n[a]\n  Key = old ; not a comment\nz=1\n", Set("A", "key", "new"),
                 Edit::Changed, "; top\n[a]\n  Key =new\nz=1\n"},
        EditCase{"same value: nothing to write", "[A]\nk=v\n", Set("a", "K", "v"), Edit::Unchanged,
                 "[A]\nk=v\n"},
        EditCase{"first of two keys set", "[A]\nk=1\nk=2\n", Set("A", "k", "3"), Edit::Changed,
                 "[A]\nk=3\nk=2\n"},
        EditCase{"new key after the last entry, not after the next section's comment",
                 "[A]\nx=1\n\n; about B\n[B]\ny=2\n", Set("A", "k", "v"), Edit::Changed,
                 "[A]\nx=1\nk=v\n\n; about B\n[B]\ny=2\n"},
        EditCase{"new key in an empty section", "[A]\n[B]\n", Set("A", "k", "v"), Edit::Changed,
                 "[A]\nk=v\n[B]\n"},
        EditCase{"new key in the last section without line end", "[A]\nx=1", Set("A", "k", "v"),
                 Edit::Changed, "[A]\nx=1\nk=v\n"},
        EditCase{"new section after a blank line", "[A]\nx=1", Set("B", "k", "v"), Edit::Changed,
                 "[A]\nx=1\n\n[B]\nk=v\n"},
        EditCase{"CR LF kept for new lines", "[A]\r\nx=1\r\n", Set("A", "k", "v"), Edit::Changed,
                 "[A]\r\nx=1\r\nk=v\r\n"},
        EditCase{"CR LF kept for a new section", "[A]\r\nx=1\r\n\r\n", Set("B", "k", "v"),
                 Edit::Changed, "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
        EditCase{"accents written as UTF-8", "",
                 Set("D\xE9"
                     "faut",
                     "k", "\xE9"),
                 Edit::Changed,
                 "[D\xC3\xA9"
                 "faut]\nk=\xC3\xA9\n"},
        EditCase{"a Windows-1252 file becomes UTF-8, nothing lost", "[A]\n; caf\xE9\nk=\x80\x81\n",
                 Set("A", "k", "\xE9"), Edit::Changed, "[A]\n; caf\xC3\xA9\nk=\xC3\xA9\n"},
        EditCase{"characters outside Windows-1252 kept in other lines",
                 "[A]\n; \xE2\x86\x92 arrow\nk=1\n", Set("A", "k", "2"), Edit::Changed,
                 "[A]\n; \xE2\x86\x92 arrow\nk=2\n"},
        EditCase{"byte order mark kept", "\xEF\xBB\xBF[A]\nk=1\n", Set("A", "k", "2"),
                 Edit::Changed, "\xEF\xBB\xBF[A]\nk=2\n"},
        EditCase{"blanks around a value kept by quotes", "", Set("A", "k", " > "), Edit::Changed,
                 "[A]\nk=\" > \"\n"},
        EditCase{"a quoted value kept by quotes", "", Set("A", "k", "'x'"), Edit::Changed,
                 "[A]\nk=\"'x'\"\n"},
        EditCase{"value cut at a NUL", "", Set("A", "k", "ab\0cd"s), Edit::Changed, "[A]\nk=ab\n"},
        EditCase{"value with a line feed refused", "[A]\n", Set("A", "k", "1\n[B]"), Edit::Refused,
                 "[A]\n"},
        EditCase{"section with ']' refused", "", Set("A]x", "k", "v"), Edit::Refused, ""},
        EditCase{"key with '=' refused", "", Set("A", "k=x", "v"), Edit::Refused, ""},
        EditCase{"comment key refused", "", Set("A", ";k", "v"), Edit::Refused, ""},
        EditCase{"empty key refused", "", Set("A", "", "v"), Edit::Refused, ""},
        EditCase{"key with blanks refused", "", Set("A", " k", "v"), Edit::Refused, ""},
        EditCase{"every line of the key removed", "[A]\nk=1\nx=2\nK=3\n[B]\nk=4\n",
                 RemoveKey("a", "k"), Edit::Changed, "[A]\nx=2\n[B]\nk=4\n"},
        EditCase{"missing key: nothing to remove", "[A]\nx=1\n", RemoveKey("A", "k"),
                 Edit::Unchanged, "[A]\nx=1\n"},
        EditCase{"every copy of the section removed",
                 "; head\n[A]\nx=1\n\n[B]\ny=2\n\n[b]\nz=3\n[C]\n", RemoveSection("B"),
                 Edit::Changed, "; head\n[A]\nx=1\n\n[C]\n"},
        EditCase{"missing section: nothing to remove", "[A]\n", RemoveSection("B"), Edit::Unchanged,
                 "[A]\n"}));

TEST(ProfileText, ReadsBackWhatItWrites) {
  ProfileText t;
  for (const std::string value : {" lead", "trail ", "\"q\"", "'", "a;b", "\xE9\x80", ""}) {
    ASSERT_NE(t.Set("S", "k", value), Edit::Refused);
    EXPECT_EQ(ProfileText::Parse(t.Serialize()).Find("S", "k"), value);
  }
}

TEST(ProfileText, LongLinesAndGarbageParse) {
  std::string big = "[A]\nk=" + std::string(100 * 1024, 'x') + "\nj=1\n";
  const auto t = ProfileText::Parse(big);
  EXPECT_EQ(t.Find("A", "k")->size(), 100u * 1024);
  EXPECT_EQ(t.Find("A", "j"), "1");

  std::string garbage;
  uint32_t seed = 7;
  for (int i = 0; i < 64 * 1024; ++i) {
    seed = seed * 1103515245 + 12345;
    garbage += static_cast<char>(seed >> 24);
  }
  ProfileText g = ProfileText::Parse(garbage);
  EXPECT_FALSE(g.was_utf8());
  ASSERT_EQ(g.Set("Sect", "k", "v"), Edit::Changed);
  const std::string out = g.Serialize();
  // Read back as the program reads it, the old bytes are all still there.
  const auto again = ProfileText::Parse(out);
  EXPECT_TRUE(again.was_utf8());
  EXPECT_EQ(again.Find("Sect", "k"), "v");
  EXPECT_EQ(charset::Utf8ToCp1252(out).substr(0, garbage.size()), garbage);
}

}  // namespace
}  // namespace corvil::profile
