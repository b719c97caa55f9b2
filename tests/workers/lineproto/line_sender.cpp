// line_sender: the server's side of the simple line protocol, for the tests.
// It announces a file, sends it in blocks of 2048 bytes cut into sub-packets
// of 64, resends the sub-packets the terminal asks for again, and notes each
// answer it reads in a report file. It talks on its standard input and
// output (run it behind socat on a pseudo-terminal), and never waits more
// than a few seconds for an answer.
//
//   line_sender --file PATH [--name NAME] [--report PATH]
//               [--damage B.S]... [--drop B.S]... [--twice B.S]...
//               [--noise] [--before N] [--stall-block B]
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kAnswerTimeoutMs = 8000;
constexpr int kBlock = 2048;
constexpr int kSub = 64;

struct Options {
  std::string file, name, report;
  std::set<std::pair<int, int>> damage, drop, twice;
  bool noise = false;
  int before = 0;
  int stallBlock = -1;
};

FILE* gReport = nullptr;

void Note(const std::string& line) {
  if (gReport == nullptr) return;
  std::fprintf(gReport, "%s\n", line.c_str());
  std::fflush(gReport);
}

long long NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

bool WriteAll(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(1, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// 3 bytes in 4 characters of 6 bits each (+ 32), lowest bits first.
std::string Encode(const std::vector<uint8_t>& b) {
  std::string out;
  for (size_t i = 0; i < b.size(); i += 3) {
    const size_t n = std::min<size_t>(3, b.size() - i);
    const unsigned b0 = b[i], b1 = n > 1 ? b[i + 1] : 0, b2 = n > 2 ? b[i + 2] : 0;
    out += static_cast<char>((b0 & 63) + 32);
    out += static_cast<char>(((b0 >> 6) | ((b1 & 15) << 2)) + 32);
    if (n > 1) out += static_cast<char>(((b1 >> 4) | ((b2 & 3) << 4)) + 32);
    if (n > 2) out += static_cast<char>((b2 >> 2) + 32);
  }
  return out;
}

std::string EncodeText(const std::string& s) {
  return Encode(std::vector<uint8_t>(s.begin(), s.end()));
}

std::string Packet(char type, int seq, const std::string& data) {
  std::string p = "\x0C";
  const char len = static_cast<char>(data.size() + 32);
  const char seqc = static_cast<char>(seq + 32);
  unsigned sum = static_cast<unsigned char>(len) + static_cast<unsigned char>(seqc) +
                 static_cast<unsigned char>(type);
  for (char c : data) sum += static_cast<unsigned char>(c);
  p += len;
  p += seqc;
  p += type;
  p += data;
  p += static_cast<char>((sum & 63) + 32);
  return p;
}

std::string Noise(const Options& o) {
  return o.noise ? std::string("\0\x7F\x1B\0", 4) : std::string();
}

// The terminal's next answer (TAB, LEN, text, CHECK, SEP "A"): its text, or
// "" when none came in time, or "bad ..." when its check is wrong.
std::string ReadAnswer(int timeoutMs) {
  const long long deadline = NowMs() + timeoutMs;
  std::string got;
  auto next = [&](int& out) -> bool {
    for (;;) {
      const long long left = deadline - NowMs();
      if (left <= 0) return false;
      pollfd p{0, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      unsigned char c = 0;
      const ssize_t n = read(0, &c, 1);
      if (n <= 0) return false;
      out = c;
      return true;
    }
  };
  int c = 0;
  do {
    if (!next(c)) return "";
  } while (c != 0x09);
  int len = 0;
  if (!next(len)) return "";
  std::string text;
  for (int i = 0; i < len - 32 + 2; ++i) {
    if (!next(c)) return "";
    text += static_cast<char>(c);
  }
  int check = 0, sep = 0, key = 0;
  if (!next(check) || !next(sep) || !next(key)) return "";
  unsigned sum = static_cast<unsigned>(len);
  for (char ch : text) sum += static_cast<unsigned char>(ch);
  if (static_cast<int>((sum & 63) + 32) != check || sep != 0x13 || key != 0x41)
    return "bad " + text;
  return text;
}

bool ParsePair(const char* s, std::pair<int, int>& out) {
  return std::sscanf(s, "%d.%d", &out.first, &out.second) == 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : "";
    std::pair<int, int> pair;
    if (a == "--file")
      o.file = v, ++i;
    else if (a == "--name")
      o.name = v, ++i;
    else if (a == "--report")
      o.report = v, ++i;
    else if (a == "--damage" && ParsePair(v, pair))
      o.damage.insert(pair), ++i;
    else if (a == "--drop" && ParsePair(v, pair))
      o.drop.insert(pair), ++i;
    else if (a == "--twice" && ParsePair(v, pair))
      o.twice.insert(pair), ++i;
    else if (a == "--noise")
      o.noise = true;
    else if (a == "--before")
      o.before = atoi(v), ++i;
    else if (a == "--stall-block")
      o.stallBlock = atoi(v), ++i;
    else {
      std::fprintf(stderr, "line_sender: unknown option %s\n", a.c_str());
      return 64;
    }
  }
  std::ifstream in(o.file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "line_sender: cannot read %s\n", o.file.c_str());
    return 66;
  }
  const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (o.name.empty()) o.name = o.file.substr(o.file.find_last_of('/') + 1);
  if (!o.report.empty()) gReport = std::fopen(o.report.c_str(), "w");

  for (int i = 0; i < o.before; ++i) WriteAll(Packet('X', 0, EncodeText("NOISE")));
  const std::string announce =
      Packet('I', 0, EncodeText(o.name + " " + std::to_string(data.size())));
  std::string answer;
  for (int tries = 0; tries < 3 && answer.empty(); ++tries) {
    WriteAll(Noise(o) + announce);
    answer = ReadAnswer(3000);
  }
  Note(answer);
  if (answer.size() < 2 || answer[1] != 'I') return 2;

  const int blocks = static_cast<int>((data.size() + kBlock - 1) / kBlock);
  for (int b = 0; b < blocks; ++b) {
    const size_t start = static_cast<size_t>(b) * kBlock;
    const size_t count = std::min<size_t>(kBlock, data.size() - start);
    const int subs = static_cast<int>((count + kSub - 1) / kSub);
    auto sub = [&](int s, bool firstTime) {
      if (s < 0 || s >= subs) return std::string();
      const size_t from = start + static_cast<size_t>(s) * kSub;
      const size_t n = std::min<size_t>(kSub, start + count - from);
      const std::string good = Packet(
          'D', s, Encode(std::vector<uint8_t>(data.begin() + from, data.begin() + from + n)));
      // Damaged on the way: one data character changed after the check was made.
      std::string damaged = good;
      char& c = damaged[4 + (damaged.size() - 5) / 2];
      c = c == 'A' ? 'B' : 'A';
      if (firstTime && o.drop.count({b, s})) return std::string();
      if (firstTime && o.damage.count({b, s})) return Noise(o) + damaged;
      if (firstTime && o.twice.count({b, s})) return damaged + Noise(o) + good;
      return Noise(o) + good;
    };
    auto sendAll = [&](bool firstTime) {
      std::string out;
      for (int s = 0; s < subs; ++s) out += sub(s, firstTime);
      return WriteAll(out + Packet('M', 0, ""));
    };
    const std::string header = Packet('N', b, EncodeText("BLOC " + std::to_string(count) + " "));
    answer.clear();
    for (int tries = 0; tries < 3 && answer.empty(); ++tries) {
      WriteAll(Noise(o) + header);
      answer = ReadAnswer(3000);
    }
    Note(answer);
    if (answer != " NOK") return 3;
    if (b == o.stallBlock) {
      // Keeps the line open and silent until the test ends it.
      const long long until = NowMs() + 30000;
      while (NowMs() < until) {
        pollfd p{0, POLLIN, 0};
        if (poll(&p, 1, 200) > 0) {
          char c;
          if (read(0, &c, 1) <= 0) return 4;
        }
      }
      return 4;
    }
    if (!sendAll(true)) return 2;
    for (;;) {
      answer = ReadAnswer(kAnswerTimeoutMs);
      Note(answer);
      if (answer == " MOK") break;
      if (answer.size() >= 2 && answer[1] == 'F') {
        // Only the sub-packets asked for, then the end of the block again.
        std::string out;
        for (size_t k = 2; k < answer.size(); ++k) out += sub(answer[k] - 32, false);
        if (!WriteAll(out + Packet('M', 0, ""))) return 2;
      } else if (answer == " NOK") {
        if (!sendAll(false)) return 2;
      } else {
        return 3;
      }
    }
  }
  answer = ReadAnswer(kAnswerTimeoutMs);
  Note(answer);
  return answer == " GOK" ? 0 : 3;
}
