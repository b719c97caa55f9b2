#include "tools/demo-service/pages.h"

#include <gtest/gtest.h>

namespace corvil::demo {
namespace {

// The start of every 40-column page: status row cleared, page cleared,
// cursor hidden.
const std::string kPrologue = "\x1f\x40\x41\x18\x0a\x0c\x14";

std::vector<PageContext> Contexts() {
  PageContext none;
  PageContext answered;
  answered.identification_answered = true;
  answered.identification = "Cv;";
  PageContext odd;
  odd.identification_answered = true;
  odd.identification = std::string("\x7f\x80 long answer", 15);
  odd.received = "éèêëàâäîïôöùûüç œ £";
  return {none, answered, odd};
}

// The bytes outside photographic entities (ESC 0x70 0x23 0x40 0x7F, the
// length five bits a byte, then the payload): the JPEG data in them use
// all eight bits.
std::string OutsidePhotos(const std::string& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size();) {
    if (bytes.compare(i, 5, "\x1b\x70\x23\x40\x7f") == 0) {
      size_t n = 0, j = i + 5;
      for (; j < bytes.size(); ++j) {
        n = n << 5 | (bytes[j] & 0x1F);
        if (!(bytes[j] & 0x20)) break;
      }
      i = j + 1 + n;
      continue;
    }
    out += bytes[i++];
  }
  return out;
}

TEST(Pages, EveryPageBuildsWithoutALayoutFault) {
  for (const PageContext& context : Contexts()) {
    for (const Page& page : PageTable()) {
      const Vdt v = page.build(context);
      for (const std::string& e : v.errors()) ADD_FAILURE() << page.name << ": " << e;
      if (page.update) {
        const Vdt update = page.update(context);
        for (const std::string& e : update.errors())
          ADD_FAILURE() << page.name << " (update): " << e;
      }
      const std::string bytes = v.Bytes();
      // The screens of the extended emulation: the Unix mode's in UTF-8,
      // the BBS's in the PC character set.
      if (v.uses_unix_mode()) {
        EXPECT_EQ(bytes.substr(0, 4), "\x1b\x3a\x31\x7d") << page.name;
        continue;
      }
      if (page.name == page::kBbs || page.name == page::kBbsLongText) {
        EXPECT_EQ(bytes.substr(0, 5), "\x1b[0m\x0c") << page.name;
        continue;
      }
      if (v.uses_80_columns())
        EXPECT_EQ(bytes.substr(0, 4), "\x1b\x3a\x32\x7d") << page.name;
      else
        EXPECT_EQ(bytes.substr(0, kPrologue.size()), kPrologue) << page.name;
      for (unsigned char b : OutsidePhotos(bytes))
        ASSERT_LT(b, 0x80) << page.name << ": Videotex is 7-bit";
    }
  }
}

TEST(Pages, TheTableHoldsTogether) {
  for (const Page& page : PageTable()) {
    EXPECT_EQ(FindPage(page.name), &page);
    for (std::string_view link : {page.next, page.prev}) {
      if (!link.empty()) {
        EXPECT_NE(FindPage(link), nullptr) << page.name << " -> " << link;
      }
    }
    const Vdt v = page.build({});
    EXPECT_EQ(v.field().has_value(), page.envoi != nullptr) << page.name;
  }
  for (std::string_view name : {page::kWelcome, page::kMenu, page::kGuide, page::kGoodbye})
    EXPECT_NE(FindPage(name), nullptr) << name;
  EXPECT_EQ(MenuSize(), 17);
  EXPECT_EQ(MenuChoice(1)->name, "article-1");
  EXPECT_EQ(MenuChoice(0), nullptr);
  EXPECT_EQ(MenuChoice(MenuSize() + 1), nullptr);
}

TEST(Pages, TheSommaireListsEveryChoice) {
  const std::string bytes = FindPage(page::kMenu)->build({}).Bytes();
  for (int n = 1; n <= MenuSize(); ++n) {
    // Each title, as far as its first accented letter.
    std::string_view title = MenuChoice(n)->menu_title;
    title = title.substr(0, std::min(title.size(), title.find_first_of("\xC3\xC5")));
    EXPECT_NE(bytes.find(title), std::string::npos) << title;
  }
}

TEST(Pages, MenuChoicesTypedInTheField) {
  struct Case {
    const char* typed;
    const char* page;  // empty: a message instead
  } cases[] = {
      {"1", "article-1"},
      {"2", "mosaiques"},
      {" 3 ", "couleurs"},
      {"10", "identification"},
      {"0", ""},
      {"11", "envoi-texte"},
      {"12", "macros"},
      {"13", "unix-etendu"},
      {"14", "photographie"},
      {"15", "dax"},
      {"16", "kermit"},
      {"17", "fichiers"},
      {"18", ""},
      {"x", ""},
      {"", ""},
      {"1x", ""},
      {"-1", ""},
      {"99999999999", ""},
  };
  for (const Case& c : cases) {
    PageContext context;
    const EnvoiReply reply = MenuEnvoi(c.typed, context);
    EXPECT_EQ(reply.go_to, c.page) << '"' << c.typed << '"';
    EXPECT_EQ(reply.status.empty(), *c.page != 0) << '"' << c.typed << '"';
  }
}

TEST(Pages, TheMacroPageGreetsWhoeverAnswersItsPrompt) {
  PageContext context;
  EXPECT_EQ(MacrosEnvoi("Camille  ", context).status, "Bonjour Camille !");
  EXPECT_EQ(MacrosEnvoi("  ", context).status, "Tapez un nom puis ENVOI");
  EXPECT_NE(FindPage("macros")->build({}).Bytes().find("Identifiant : "), std::string::npos)
      << "the prompt a macro waits for, in one piece";
}

TEST(Pages, TheDaxPageAsksForATransfer) {
  struct Case {
    const char* typed;
    Transfer transfer;
  } cases[] = {
      {"1", Transfer::DaxDownload},
      {" 2 ", Transfer::DaxUpload},
      {"3", Transfer::None},
      {"", Transfer::None},
  };
  for (const Case& c : cases) {
    PageContext context;
    const EnvoiReply reply = DaxEnvoi(c.typed, context);
    EXPECT_EQ(reply.transfer, c.transfer) << c.typed;
    EXPECT_FALSE(reply.status.empty()) << c.typed;
  }
}

TEST(Pages, TheFileServerPageOpensTheIteSession) {
  PageContext context;
  EXPECT_EQ(FilesEnvoi(" 1 ", context).transfer, Transfer::IteSession);
  EXPECT_EQ(FilesEnvoi("2", context).transfer, Transfer::None);
  EXPECT_FALSE(FilesEnvoi("2", context).status.empty());
}

}  // namespace
}  // namespace corvil::demo
