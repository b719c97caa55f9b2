// The pages of the service, as a table: a name (also the file name of
// --pages-out), the builder, where SUITE and RETOUR lead, and what ENVOI does
// with the page's field. A page with a menu title is listed in the sommaire,
// numbered in table order; adding a page is adding a row.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/demo-service/videotex.h"

namespace corvil::demo {

// What the session knows that pages may show.
struct PageContext {
  bool identification_answered = false;
  std::string identification;  // the bytes between SOH and EOT
  std::string received;        // the last text sent with ENVOI, UTF-8
  // The text-sending page: the lines taken on the page shown (UTF-8), and
  // how many pages came before it.
  std::vector<std::string> text_lines;
  int text_page = 0;
};

// A file transfer the service runs on the line once the page's answer is
// out (the session then waits for it).
enum class Transfer { None, DaxDownload, DaxUpload, IteSession };

// What ENVOI on a field leads to: another page, a message on the status
// row, the page's update drawn in place, or a transfer. The field is
// emptied.
struct EnvoiReply {
  std::string go_to = {};
  std::string status = {};
  bool update = false;
  Transfer transfer = Transfer::None;
};

struct Page {
  std::string_view name = {};
  std::string_view menu_title = {};  // empty: not in the sommaire
  Vdt (*build)(const PageContext&) = nullptr;
  std::string_view next = {};  // SUITE; empty: the last page of its series
  std::string_view prev = {};  // RETOUR; empty: back to the sommaire (or where GUIDE came from)
  bool asks_identification = false;
  bool help = false;  // GUIDE pages: RETOUR goes back to where the user was
  EnvoiReply (*envoi)(std::string_view input, PageContext& context) = nullptr;
  // SUITE on the page's field takes what was typed here, as ENVOI does.
  EnvoiReply (*suite)(std::string_view input, PageContext& context) = nullptr;
  Vdt (*update)(const PageContext&) = nullptr;  // drawn over the page after ENVOI
};

namespace page {
constexpr std::string_view kWelcome = "accueil";
constexpr std::string_view kMenu = "sommaire";
constexpr std::string_view kGuide = "guide-1";
constexpr std::string_view kGoodbye = "au-revoir";
// What a terminal that answers the cursor position request (a BBS) sees.
constexpr std::string_view kBbs = "bbs-etendu";
// The BBS screen's long text, that "d" asks for.
constexpr std::string_view kBbsLongText = "bbs-defilement-etendu";
}  // namespace page

std::span<const Page> PageTable();
const Page* FindPage(std::string_view name);
// The page listed as choice n of the sommaire (1-based), or null.
const Page* MenuChoice(int n);
int MenuSize();
// The row of the sommaire's prompt and its input field (column 18).
int MenuPromptRow();

// Builders, one file per group of pages.
Vdt BuildWelcome(const PageContext&);
Vdt BuildMenu(const PageContext&);
Vdt BuildGuide1(const PageContext&);
Vdt BuildGuide2(const PageContext&);
Vdt BuildGoodbye(const PageContext&);
Vdt BuildArticle1(const PageContext&);
Vdt BuildArticle2(const PageContext&);
Vdt BuildArticle3(const PageContext&);
Vdt BuildMosaics(const PageContext&);
Vdt BuildColours(const PageContext&);
Vdt BuildSizes(const PageContext&);
Vdt BuildAccents(const PageContext&);
Vdt UpdateAccents(const PageContext&);
Vdt BuildDownloaded(const PageContext&);
Vdt BuildStatusRow(const PageContext&);
Vdt BuildRoll(const PageContext&);
Vdt BuildColumns80(const PageContext&);
Vdt BuildIdentification(const PageContext&);
Vdt BuildMacros(const PageContext&);
Vdt BuildUnixExtended(const PageContext&);
Vdt BuildBbsExtended(const PageContext&);
Vdt BuildBbsLongText(const PageContext&);
Vdt BuildPhoto(const PageContext&);
Vdt BuildKermit(const PageContext&);

EnvoiReply MenuEnvoi(std::string_view input, PageContext& context);
EnvoiReply AccentsEnvoi(std::string_view input, PageContext& context);
// The text-sending page: each line sent arrives with SUITE; a new page
// follows every few lines.
Vdt BuildTextSending(const PageContext&);
Vdt UpdateTextSending(const PageContext&);
EnvoiReply TextSendingSuite(std::string_view input, PageContext& context);
EnvoiReply MacrosEnvoi(std::string_view input, PageContext& context);
Vdt BuildDax(const PageContext&);
EnvoiReply DaxEnvoi(std::string_view input, PageContext& context);
Vdt BuildFiles(const PageContext&);
EnvoiReply FilesEnvoi(std::string_view input, PageContext& context);

}  // namespace corvil::demo
