#include "comm/mdm_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace corvil::comm {
namespace {

// The text behind a check line that carries its right value.
std::string Signed(const std::string& body) {
  char line[32];
  std::snprintf(line, sizeof line, ";Id=%X\n", MdmCheckValue(body));
  return line + body;
}

TEST(MdmCheck, SumsTheBytesOfTheLinesThatCount) {
  // "[A]\n" is 91 + 65 + 93 + 10, "k=v\n" 107 + 61 + 118 + 10: 555.
  const std::pair<std::string, uint16_t> cases[] = {
      {"[A]\nk=v\n", 555},
      {"; a comment\n[A]\n\n   indented=1\nk=v\n;Id=1234\n", 555},
      {"[A]\r\nk=v\r\n", 555},       // CR LF counts as LF
      {"[A]\nk=v", 545},             // no line feed after the last line
      {"[A]\nk=v\n\x1A[B]\n", 555},  // Ctrl-Z ends the text
      {"\tk=v\n", 9 + 296},          // a tab is not a blank
      {"", 0},
      // Two 300-character section lines: 2 x (91 + 300 x 120 + 93 + 10), kept in 16 bits.
      {"[" + std::string(300, 'x') + "]\n[" + std::string(300, 'x') + "]\n", (2 * 36194) % 65536},
  };
  for (const auto& [text, sum] : cases) EXPECT_EQ(MdmCheckValue(text), sum) << text;
}

TEST(MdmCheck, TheStoredValueIsTheFirstIdLine) {
  const std::pair<const char*, std::optional<uint32_t>> cases[] = {
      {";Id=22B\n", 0x22B},        {";Id=022b\r\n[A]\n", 0x22B},      {";Id=94D6 signed\n", 0x94D6},
      {"[A]\n;Id=1\n;Id=2\n", 1},  {";Id=1FFFF\n", 0x1FFFF},          {";Id=\n", std::nullopt},
      {";Id=zz\n", std::nullopt},  {";Id=1FFFFFFFF\n", std::nullopt},  // more than 32 bits
      {";ID=22B\n", std::nullopt}, {"; Id=22B\n", std::nullopt},      {"[A]\n", std::nullopt},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(MdmStoredCheck(text), value) << text;
}

TEST(MdmCheck, SigningWritesTheRightValueAndKeepsTheRest) {
  const std::pair<std::string, std::string> cases[] = {
      {"; list\n;Id=0\n[A]\nk=v\n", "; list\n;Id=022B\n[A]\nk=v\n"},
      {";Id=FFFF old\r\n[A]\r\nk=v\r\n", ";Id=022B\r\n[A]\r\nk=v\r\n"},
      {"[A]\nk=v\n", ";Id=022B\n[A]\nk=v\n"},
      {"[A]\r\nk=v\r\n", ";Id=022B\r\n[A]\r\nk=v\r\n"},
      {"[A]\nk=v\n;Id=1", "[A]\nk=v\n;Id=022B"},
      {"", ";Id=0000\n"},
  };
  for (const auto& [text, signed_text] : cases) {
    EXPECT_EQ(SignMdm(text), signed_text) << text;
    EXPECT_EQ(ParseMdm(SignMdm(text)).status, MdmStatus::Ok) << text;
  }
}

TEST(MdmFile, OffersNothingWithoutTheRightCheck) {
  const std::string body = "[Modem]\nHayesInit1=ATZ\n";
  EXPECT_EQ(ParseMdm(Signed(body)).status, MdmStatus::Ok);
  for (const std::string& text :
       {";Id=0\n" + body, body, Signed(body) + "HayesInit2=ATM0\n", ";Id=1" + Signed(body)}) {
    const MdmFile file = ParseMdm(text);
    EXPECT_EQ(file.status, MdmStatus::BadCheck) << text;
    EXPECT_TRUE(file.sections.empty());
  }
  // A value above 16 bits never matches.
  char wide[32];
  std::snprintf(wide, sizeof wide, ";Id=1%04X\n", MdmCheckValue(body));
  EXPECT_EQ(ParseMdm(wide + body).status, MdmStatus::BadCheck);
}

TEST(MdmFile, ReadsSectionsAndKeysAsAProfileFile) {
  const MdmFile file =
      ParseMdm(Signed("ignored=before any section\n"
                      "[  Hayes g\xC3\xA9n\xC3\xA9rique ]\n"  // UTF-8
                      "  HayesInit1 = ATZ  \n"
                      "hayesinit1=second\n"
                      "HayesInit3=\"  ATS7=60 \"\n"
                      "no equal sign\n"
                      "; HayesInit4=comment\n"
                      "=no key\n"
                      "[broken\n"
                      "HayesNumero=ATDT\n"
                      "[HAYES G\xC3\x89N\xC3\x89RIQUE]\n"
                      "HayesInit1=duplicate section\n"));
  ASSERT_EQ(file.status, MdmStatus::Ok);
  ASSERT_EQ(file.sections.size(), 2u);
  const MdmSection& s = file.sections[0];
  EXPECT_EQ(s.name, "Hayes g\xE9n\xE9rique");  // Windows-1252 inside
  EXPECT_EQ(s.Find("HAYESINIT1"), "ATZ");
  EXPECT_EQ(s.Find("HayesInit3"), "  ATS7=60 ");
  EXPECT_EQ(s.Find("HayesNumero"), "ATDT");  // "[broken" is not a section
  EXPECT_EQ(s.Find("HayesInit4"), std::nullopt);
  EXPECT_EQ(file.Find("hayes g\xC9n\xC9rique"), 0u);
  EXPECT_EQ(file.Find("Hayes"), std::nullopt);

  // A file that is not UTF-8 is Windows-1252 already.
  const MdmFile cp1252 = ParseMdm(Signed("[Modem \xE9\x6C\xE9mentaire]\n"));
  ASSERT_EQ(cp1252.sections.size(), 1u);
  EXPECT_EQ(cp1252.sections[0].name, "Modem \xE9l\xE9mentaire");
}

TEST(MdmFile, AFileThatCannotBeReadOffersNothing) {
  const std::filesystem::path dir = std::filesystem::path(CORVIL_TEST_TMP) / "mdm";
  std::filesystem::create_directories(dir);
  EXPECT_EQ(ReadMdm(dir / "missing.mdm").status, MdmStatus::Unreadable);
  EXPECT_EQ(ReadMdm(dir).status, MdmStatus::Unreadable);

  const std::string body = "[Modem]\nHayesInit1=ATZ\n";
  {
    std::ofstream(dir / "good.mdm", std::ios::binary) << Signed(body);
    std::ofstream big(dir / "big.mdm", std::ios::binary);
    big << Signed(body) << std::string(kMdmMaxSize, ';');
  }
  EXPECT_EQ(ReadMdm(dir / "good.mdm").status, MdmStatus::Ok);
  EXPECT_EQ(ReadMdm(dir / "big.mdm").status, MdmStatus::Unreadable);
}

}  // namespace
}  // namespace corvil::comm
