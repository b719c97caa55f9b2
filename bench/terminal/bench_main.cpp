// Runs the decoding benchmarks, then prints each figure in MB/s (10^6 bytes)
// against its target: the Videotex stream at 50 MB/s or more, the ANSI
// stream in the Unix mode at least as fast as libvterm's screen layer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

class Collector : public benchmark::ConsoleReporter {
 public:
  Collector() : ConsoleReporter(OO_Tabular) {}
  std::map<std::string, double> rates;  // bytes per second, by benchmark name

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto it = run.counters.find("bytes_per_second");
      if (it != run.counters.end() && !run.error_occurred)
        rates[run.benchmark_name()] = it->second.value;
    }
  }
  double MB(const std::string& name) const {
    const auto it = rates.find(name);
    return it == rates.end() ? 0 : it->second / 1e6;
  }
};

void Line(const char* what, double value, const char* target, bool met) {
  std::printf("%-48s %8.1f MB/s   %-34s %s\n", what, value, target, met ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  const double videotex = collector.MB("BM_Videotex40"), unix_ansi = collector.MB("BM_AnsiUnix");
  const double bbs = collector.MB("BM_AnsiBbs"), screen = collector.MB("BM_LibvtermScreen");
  const double drawn = collector.MB("BM_LibvtermScreenCallbacks");
  if (videotex == 0 || unix_ansi == 0 || screen == 0 || drawn == 0) return 0;  // a filtered run
  std::printf("\n");
  Line("Videotex, 40 columns", videotex, "target 50 MB/s", videotex >= 50);
  Line("ANSI, Unix mode", unix_ansi, "target: libvterm screen layer", unix_ansi >= screen);
  if (bbs > 0) Line("ANSI, BBS mode", bbs, "", true);
  const double unix_extended = collector.MB("BM_AnsiUnixExtended"),
               bbs_extended = collector.MB("BM_AnsiBbsExtended");
  if (unix_extended > 0)
    Line("ANSI, Unix mode, extended emulation", unix_extended, "target: libvterm screen layer",
         unix_extended >= screen);
  if (bbs_extended > 0) Line("ANSI, BBS mode, extended emulation", bbs_extended, "", true);
  std::printf("%-48s %8.1f MB/s\n", "libvterm screen layer", screen);
  std::printf("%-48s %8.1f MB/s\n", "libvterm screen layer with callbacks", drawn);
  std::printf("Unix mode / libvterm screen layer: %.2f; with its callbacks: %.2f\n",
              unix_ansi / screen, unix_ansi / drawn);
  return 0;
}
