// A photograph through the corvil program itself: a 320 x 240 picture
// (18 KB) written at once on the far end of a socat pair, from the first
// byte written to the automation log's step after the wait for the text that
// follows the picture (the last row painted, then that text decoded);
// against djpeg decoding the same file in the same run.
//   photo_corvil_bench [runs]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/support/test_photos.h"

extern char** environ;

namespace fs = std::filesystem;
namespace e2e = corvil::e2e;

namespace {

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double OneRun(const std::string& jpeg, int run) {
  const fs::path dir = e2e::FreshDir("photo-bench-" + std::to_string(run));
  e2e::PtyPair line(dir);
  if (!line.ok()) return -1;
  e2e::WriteAll(dir / "home" / "CORVIL.INI", e2e::IniFor(line.near_path()));
  e2e::Corvil corvil(dir, std::string(e2e::kStartOnDefaultEntry) +
                              "wait-text 24 0 \"Fin\" 60\n"
                              "wait-idle 10\n"
                              "quit\n");
  if (!e2e::WaitForText(dir / "run.log", "step 3:", 20)) return -1;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const double begin = Now();
  line.Send("\x0c\x1f\x41\x41" + jpeg +
            "\x1f\x58\x41"
            "Fin");
  if (!e2e::WaitForText(dir / "run.log", "step 4:", 60)) return -1;
  const double ms = (Now() - begin) * 1000;
  corvil.Wait(30);
  return ms;
}

double DjpegMs(const std::string& file) {
  const char* argv[] = {"djpeg", "-grayscale", "-colors",   "256",        "-dither",
                        "fs",    "-outfile",   "/dev/null", file.c_str(), nullptr};
  const double begin = Now();
  pid_t pid;
  if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return (Now() - begin) * 1000;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
  const std::string jpeg = corvil::testing::ReadTestPhoto("photo320.jpg");
  if (jpeg.empty()) {
    std::fprintf(stderr, "photo_corvil_bench: no photo320.jpg in %s\n", CORVIL_TEST_PHOTOS);
    return 1;
  }
  std::vector<double> corvil_ms, djpeg_ms;
  for (int i = 0; i < runs; ++i) {
    const double ms = OneRun(jpeg, i);
    if (ms < 0) {
      std::fprintf(stderr, "photo_corvil_bench: run %d failed\n", i);
      return 1;
    }
    corvil_ms.push_back(ms);
    djpeg_ms.push_back(DjpegMs(std::string(CORVIL_TEST_PHOTOS) + "/photo320.jpg"));
  }
  const double m = Median(corvil_ms);
  const auto [lo, hi] = std::minmax_element(corvil_ms.begin(), corvil_ms.end());
  std::printf("photo of %zu bytes through corvil: median %.1f ms (%.1f KB/s), min %.1f, max %.1f\n",
              jpeg.size(), m, static_cast<double>(jpeg.size()) / m, *lo, *hi);
  std::printf("djpeg on the same file: median %.1f ms\n", Median(djpeg_ms));
  std::printf("a line of 256000 bit/s takes %.1f ms for these bytes\n",
              static_cast<double>(jpeg.size()) * 8 / 256.0);
  return 0;
}
