// Every real page of the test pages (vdt/: Videotex pages in mode 140, ans/:
// ANSI files in mode 143 with the extended emulation) decoded through the
// terminal core, written as a transcript: the host's calls in order, the
// answers, photographs and glyphs received, the final state, the row text and
// every cell with its attributes. The transcript must be the golden file of
// tests/terminal/transcripts, so that any change of behaviour shows as a diff.
//
// Pages whose source gives no licence are not ours to copy, nor are their
// transcripts (the text of a page can be read back from them): for those the
// golden file holds the transcript's line count and SHA-256 only.
//
// CORVIL_REGENERATE_TRANSCRIPTS=1 (or the regenerate_transcripts target)
// writes the golden files from what the code does now; read the diff before
// committing it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "call_log.h"
#include "common/charset.h"
#include "terminal/page_dump.h"
#include "terminal/terminal.h"
#include "tools/corvil-render/stream_host.h"

namespace corvil::terminal {
namespace {

namespace fs = std::filesystem;

struct TestPage {
  std::string folder;  // "vdt" or "ans"
  std::string name;    // file name
};

void PrintTo(const TestPage& page, std::ostream* out) { *out << page.folder << "/" << page.name; }

// Sources whose pages may be reproduced, by the prefix of the file name
// (SOURCES.md of the test pages); any other page gets a digest.
bool MayCopy(const std::string& name) {
  for (const char* prefix : {"xtel_", "hxc_", "ansilove_", "icy_"})
    if (name.rfind(prefix, 0) == 0) return true;
  return false;
}

std::vector<TestPage> PagesIn(const fs::path& root) {
  std::vector<TestPage> pages;
  std::error_code ec;
  for (const char* folder : {"vdt", "ans"}) {
    for (const auto& entry : fs::directory_iterator(root / folder, ec)) {
      if (!entry.is_regular_file()) continue;
      std::string ext = entry.path().extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
      if (ext == ".vdt" || ext == ".vtx" || ext == ".ans")
        pages.push_back({folder, entry.path().filename().string()});
    }
  }
  std::sort(pages.begin(), pages.end(),
            [](const TestPage& a, const TestPage& b) { return a.name < b.name; });
  return pages;
}

// The transcript host: the stream as a line (photographs decoded as the
// JPEG worker does), every call logged.
class TranscriptHost : public testing::CallLog<render::StreamHost> {
 public:
  using CallLog::CallLog;

  void Beep() override { Log("beep"); }
  void PostCommand(int command) override { Log("command", command); }
  void PulseDtr() override { Log("dtr"); }
  void IteControl(uint8_t control) override { Log("ite", control); }
  void PageClearing() override { Log("clear"); }
  void PageResetting() override { Log("reset"); }
  void ModeChanged(int mode) override { Log("mode", mode); }
  void PhotoStart(long length) override {
    Log("photo", length);
    StreamHost::PhotoStart(length);
    calls.push_back(picture_.Describe(photos().back().size()));
    picture_.Reset();
  }

 protected:
  jpeg::PhotoOutput& PhotoReceiver() override { return picture_; }

 private:
  // What the decoder made of a photograph: its size and a digest of its rows.
  class Picture : public jpeg::PhotoOutput {
   public:
    void Bitmap(const uint8_t* header, size_t header_bytes, size_t) override {
      if (header_bytes < 16) return;
      auto le32 = [header](int at) {
        return static_cast<int32_t>(header[at] | header[at + 1] << 8 | header[at + 2] << 16 |
                                    static_cast<uint32_t>(header[at + 3]) << 24);
      };
      width_ = le32(4), height_ = le32(8), bits_ = header[14] | header[15] << 8;
    }
    void Row(int, const uint8_t* row, size_t bytes) override {
      ++rows_;
      hash_.addData(QByteArrayView(reinterpret_cast<const char*>(row), bytes));
    }
    std::string Describe(size_t jpeg_bytes) const {
      return "photo-data " + std::to_string(jpeg_bytes) + " bytes, " + std::to_string(width_) +
             "x" + std::to_string(height_) + "x" + std::to_string(bits_) + ", " +
             std::to_string(rows_) + " rows, rows-sha256 " +
             hash_.result().toHex().left(16).toStdString();
    }
    void Reset() {
      width_ = height_ = bits_ = rows_ = 0;
      hash_.reset();
    }

   private:
    int width_ = 0, height_ = 0, bits_ = 0, rows_ = 0;
    QCryptographicHash hash_{QCryptographicHash::Sha256};
  };
  Picture picture_;
};

std::string Hex(uint8_t b) {
  char s[3];
  std::snprintf(s, sizeof s, "%02x", b);
  return s;
}

// An attribute word in words: form, colours, then the flags that are set.
std::string Describe(uint32_t a) {
  static const char* const kForms[] = {"normal", "wide",  "tall",  "double",
                                       "mosaic", "form5", "form6", "form7"};
  const bool mosaic = attr::FormOf(a) == kFormMosaic;
  std::string s = std::string(kForms[attr::FormOf(a)]) + " fg" +
                  std::to_string(attr::ForegroundOf(a)) + " bg" +
                  std::to_string(attr::BackgroundOf(a));
  if (a & attr::kInverse) s += " inverse";
  if (a & attr::kUnderline) s += mosaic ? " separated" : " underline";
  if (a & attr::kTopHalf) s += " top";
  if (a & attr::kRightHalf) s += " right";
  if (a & attr::kUnderlineDelimiter) s += " underline-delimiter";
  if (a & attr::kColourDelimiter) s += " colour-delimiter";
  if (a & attr::kPhoto) {
    s += " photo" + std::to_string((a & attr::kPhotoNumberMask) >> attr::kPhotoNumberShift) + "@" +
         std::to_string((a & attr::kPhotoColumnMask) >> attr::kPhotoColumnShift);
  }
  if (a & attr::kDownloadable) s += " downloadable";
  return s;
}

// The character codes of a run, printable ASCII as itself.
std::string Codes(const Page& page, int row, int from, int to) {
  std::string s = "\"";
  for (int c = from; c <= to; ++c) {
    const uint8_t ch = page.Char(row, c);
    if (ch >= 0x20 && ch < 0x7F && ch != '"' && ch != '\\')
      s += static_cast<char>(ch);
    else
      s += "\\x" + Hex(ch);
  }
  return s + "\"";
}

// The rows as the PC character set shows them (mode 143 with the extended
// emulation), without trailing blanks.
std::string PcText(const Page& page) {
  std::string out;
  for (int r = 0; r < page.rows(); ++r) {
    std::string row;
    for (int c = 0; c < page.columns(); ++c) {
      const uint8_t ch = page.Char(r, c);
      charset::AppendUtf8(row, ch == 0 ? U' ' : charset::FromCp437(ch));
    }
    while (!row.empty() && row.back() == ' ') row.pop_back();
    out += row + "\n";
  }
  return out;
}

std::string Transcript(const TestPage& tp, const std::vector<uint8_t>& bytes) {
  const bool ansi = tp.folder == "ans";
  const int mode = ansi ? mode::Bbs : mode::Videotex40;
  TranscriptHost host(bytes, LineParams{});
  host.log_calls = true;
  Terminal terminal(host, mode);
  terminal.page.SetExtended(ansi);
  host.FeedAll(terminal);
  const Page& page = terminal.page;

  std::ostringstream out;
  out << "page " << tp.folder << "/" << tp.name << ", " << bytes.size() << " bytes, mode " << mode
      << (ansi ? " extended" : "") << "\n";
  out << "== calls\n";
  for (const std::string& call : host.calls) out << call << "\n";
  out << "== answers\n";
  if (!host.answers().empty()) out << DumpBytes(host.answers());
  out << "== glyphs\n";
  for (int slot = 0; slot < Page::kGlyphSlots; ++slot) {
    if (!page.glyph(slot).defined) continue;
    out << "G" << slot / 96 << " " << Hex(static_cast<uint8_t>(0x21 + slot % 96)) << ":";
    for (uint8_t r : page.glyph(slot).rows) out << " " << Hex(r);
    out << "\n";
  }
  out << "== state\n" << DumpState(page);
  out << "== text\n" << (ansi ? PcText(page) : DumpText(page));
  // The cells row by row, as runs of one attribute word; a row as a fresh
  // page of the mode holds it is left out.
  out << "== cells\n";
  struct : Host {
    int NextByte(int) override { return -1; }
  } quiet;
  const Page fresh(quiet, mode);
  for (int r = 0; r < page.rows(); ++r) {
    bool blank = true;
    for (int c = 0; c < page.columns() && blank; ++c)
      blank = page.Char(r, c) == fresh.Char(r, c) && page.Attr(r, c) == fresh.Attr(r, c);
    if (blank) continue;
    out << "row " << r << "\n";
    for (int c = 0; c < page.columns();) {
      int end = c;
      while (end + 1 < page.columns() && page.Attr(r, end + 1) == page.Attr(r, c)) ++end;
      out << "  " << c << "-" << end << " " << Describe(page.Attr(r, c)) << " "
          << Codes(page, r, c, end) << "\n";
      c = end + 1;
    }
  }
  return out.str();
}

std::string Digest(const std::string& transcript) {
  const long lines = std::count(transcript.begin(), transcript.end(), '\n');
  const QByteArray sha = QCryptographicHash::hash(
      QByteArrayView(transcript.data(), static_cast<qsizetype>(transcript.size())),
      QCryptographicHash::Sha256);
  return "lines " + std::to_string(lines) + "\nsha256 " + sha.toHex().toStdString() + "\n";
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Where the two texts part: the line number and both lines.
std::string FirstDifference(const std::string& want, const std::string& got) {
  std::istringstream a(want), b(got);
  std::string la, lb;
  for (int n = 1;; ++n) {
    const bool ha = static_cast<bool>(std::getline(a, la));
    const bool hb = static_cast<bool>(std::getline(b, lb));
    if (!ha && !hb) return "no line differs";
    if (!ha || !hb || la != lb) {
      return "line " + std::to_string(n) + ":\n  golden: " + (ha ? la : "(end)") +
             "\n  now:    " + (hb ? lb : "(end)");
    }
  }
}

const fs::path kPages = CORVIL_TEST_PAGES;
const fs::path kGoldens = CORVIL_TRANSCRIPTS;

bool Regenerating() {
  const char* v = std::getenv("CORVIL_REGENERATE_TRANSCRIPTS");
  return v && *v && std::string(v) != "0";
}

class PageTranscript : public ::testing::TestWithParam<TestPage> {};

TEST_P(PageTranscript, IsTheGoldenTranscript) {
  const TestPage& tp = GetParam();
  std::vector<uint8_t> bytes;
  const std::string error = render::ReadStream((kPages / tp.folder / tp.name).string(), bytes);
  ASSERT_EQ(error, "");
  const std::string transcript = Transcript(tp, bytes);
  const bool copy = MayCopy(tp.name);
  const std::string kept = copy ? transcript : Digest(transcript);
  const fs::path golden = kGoldens / (tp.name + (copy ? ".txt" : ".sha256"));
  if (Regenerating()) {
    WriteText(golden, kept);
    return;
  }
  ASSERT_TRUE(fs::exists(golden)) << golden << " is missing; CORVIL_REGENERATE_TRANSCRIPTS=1 "
                                  << "writes it from the code as it is";
  const std::string want = ReadText(golden);
  if (want == kept) return;
  // The transcript as it is now, beside the build, for a diff.
  const fs::path now = fs::path(CORVIL_TEST_TMP) / "transcripts" / (tp.name + ".txt");
  WriteText(now, transcript);
  if (copy) {
    ADD_FAILURE() << tp.name << " decodes differently: " << FirstDifference(want, transcript)
                  << "\n(diff " << golden << " " << now << ")";
  } else {
    auto one_line = [](std::string s) {
      std::replace(s.begin(), s.end(), '\n', ' ');
      return s;
    };
    ADD_FAILURE() << tp.name << " decodes differently (golden: " << one_line(want)
                  << "now: " << one_line(kept) << "); the transcript now, also in " << now << ":\n"
                  << transcript;
  }
}

const std::vector<TestPage> kAll = PagesIn(kPages);

INSTANTIATE_TEST_SUITE_P(TestPages, PageTranscript, ::testing::ValuesIn(kAll),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PageTranscript);

TEST(PageTranscripts, TheTestPagesAreThere) {
  if (kAll.empty())
    GTEST_SKIP() << "no test pages in " << kPages << " (set CORVIL_TEST_PAGES to their folder)";
  // Every golden file belongs to a page: a page gone leaves no stale golden.
  for (const auto& entry : fs::directory_iterator(kGoldens)) {
    std::string page = entry.path().stem().string();
    const bool known =
        std::any_of(kAll.begin(), kAll.end(), [&](const TestPage& tp) { return tp.name == page; });
    EXPECT_TRUE(known) << entry.path() << " has no page in " << kPages;
  }
}

}  // namespace
}  // namespace corvil::terminal
