// A photograph through the real JPEG worker and the host's photo reception,
// painted into a page surface by the photo table, on a line that delivers
// the bytes at a chosen speed; against djpeg decoding the same file in the
// same run, and libjpeg decoding it in this process. Targets: the worker
// keeps ahead of the fastest line (256000 bit/s: the line never waits for
// it), the last row is painted within 50 ms of the last byte's arrival, and
// at 1200 bit/s the bands appear as their bytes arrive.
//
// Run from the build directory: bench/photo_bench (the photographs are the
// tests', made by the build in tests/photos).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "display/glyph_font.h"
#include "display/page_view.h"
#include "display/photo_table.h"
#include "display/renderer.h"
#include "display/surface.h"
#include "shell/platform/clock.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/shared_memory.h"
#include "terminal/terminal.h"
#include "tests/support/test_photos.h"
#include "transfer/photo_reception.h"
#include "workers/jpeg/photo_decoder.h"

extern char** environ;

using namespace corvil;

namespace {

std::string Photo(const std::string& name) { return testing::ReadTestPhoto(name); }

double NowMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The page's host: no line of its own (the photograph's bytes are the rig's).
class PageHost : public terminal::Host {
 public:
  int NextByte(int) override { return -1; }
};

class Rig : public transfer::PhotoFrontEnd {
 public:
  Rig()
      : terminal_(host_),
        view_(terminal_.page),
        renderer_(view_, glyphs_, surface_),
        table_(terminal_.page, renderer_) {
    const std::string path =
        std::string(CORVIL_RUN_DIR) + ":" + (getenv("PATH") ? getenv("PATH") : "");
    setenv("PATH", path.c_str(), 1);
    renderer_.DropSplash(false);
    renderer_.FitSurface();
    renderer_.SetPhotoLayer(&table_);
    queue_ = std::make_unique<platform::MessageQueue>();
    block_ = platform::SharedBlock::Allocate(transfer::kBlockSize);
    window_ = queue_->CreateWindow(
        [this](platform::Hwnd, uint16_t m, uint16_t w, uint32_t l) -> platform::LResult {
          if (auto r = reception_->HandleMessage(m, w, l)) return *r;
          if (m == platform::wm::Timer) {
            if (reception_->Worker() != 0)
              queue_->PostMessage(reception_->Worker(), platform::wm::Timer, 0, 0);
            reception_->OnTimer();
          }
          return 0;
        });
    reception_ = std::make_unique<transfer::PhotoReception>(window_, *block_, *this, 0);
    queue_->SetTimer(window_, 1, 100);
  }

  // One photograph on a line of `bitsPerSecond` (8 bits a byte, as the
  // targets count them; 0: all there at once). False when it did not end within a minute.
  bool Receive(const std::string& jpeg, long bitsPerSecond) {
    line_ = jpeg.substr(2);
    pos_ = 0;
    rate_ = bitsPerSecond / 8.0 / 1000.0;
    ended_ = false;
    band_lags_.clear();
    table_.Clear();
    begin_ = NowMs();
    if (!reception_->Start(-1)) return false;
    while (!ended_ && NowMs() - begin_ < 60000) Pump();
    return ended_;
  }

  double total_ms() const { return end_ - begin_; }
  // From the arrival of the last byte to the last row painted.
  double tail_ms() const { return painted_ - ArrivalMs(line_.size()); }
  // The longest a band waited after the arrival of the last byte it needed.
  double worst_band_lag_ms() const {
    return band_lags_.empty() ? 0 : *std::max_element(band_lags_.begin(), band_lags_.end());
  }
  double first_band_ms() const { return first_band_ - begin_; }
  size_t bytes() const { return line_.size(); }

  int NextByte(int tenths) override {
    const double deadline = NowMs() + tenths * 100.0;
    for (;;) {
      if (pos_ < Arrived()) return static_cast<uint8_t>(line_[pos_++]);
      if (NowMs() >= deadline) return -1;
      Pump();
    }
  }
  void ReturnBytes(const std::vector<uint8_t>&) override {}
  bool IdlePictureShown() override { return false; }
  void ClearScreen() override {}
  void PlacePhoto(const uint8_t* h, size_t n, size_t m) override {
    const terminal::Page& page = terminal_.page;
    table_.Place(h, n, m, page.photo_row(), page.photo_column());
  }
  void PutPhotoRow(int number, const uint8_t* row, size_t bytes) override {
    table_.PutRow(number, row, bytes);
    painted_ = NowMs();
    last_row_ = number;
    if (number % 10 == 0) {
      const double now = NowMs();
      if (band_lags_.empty()) first_band_ = now;
      band_lags_.push_back(now - ArrivalMs(pos_));
    }
  }
  void FinishPhoto() override {
    table_.Finish();
    if (last_row_ % 10 != 0) painted_ = NowMs();  // the last, partial band
  }
  void PhotoEnded() override {
    end_ = NowMs();
    ended_ = true;
  }
  void WorkerMissing() override {}

 private:
  size_t Arrived() const {
    if (rate_ <= 0) return line_.size();
    return std::min(line_.size(), static_cast<size_t>((NowMs() - begin_) * rate_));
  }
  double ArrivalMs(size_t count) const { return begin_ + (rate_ <= 0 ? 0 : count / rate_); }
  void Pump() {
    platform::Message m;
    // With the line paced, a short sleep stands for the port's readable
    // notification; bytes already there are handed out at once.
    if (rate_ > 0 && !queue_->PeekMessage(m, false) && pos_ >= Arrived()) {
      const double next = ArrivalMs(pos_ + 1) - NowMs();
      if (next > 0)
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(std::min(next, 5.0)));
      return;
    }
    if (queue_->GetMessage(m)) queue_->DispatchMessage(m);
  }

  PageHost host_;
  terminal::Terminal terminal_;
  display::PageView view_;
  glyphs::GlyphFont glyphs_;
  display::Surface surface_;
  display::Renderer renderer_;
  display::PhotoTable table_;
  std::unique_ptr<platform::MessageQueue> queue_;
  std::unique_ptr<platform::SharedBlock> block_;
  platform::Hwnd window_ = 0;
  std::unique_ptr<transfer::PhotoReception> reception_;
  std::string line_;
  size_t pos_ = 0;
  double rate_ = 0, begin_ = 0, end_ = 0, first_band_ = 0, painted_ = 0;
  bool ended_ = false;
  int last_row_ = 0;
  std::vector<double> band_lags_;
};

Rig& TheRig() {
  static Rig rig;
  return rig;
}

// Every byte ready at once: the worker's and the host's own pace, and what
// one Corvil_GetByte costs (a message round trip and a byte from the ring).
void BM_PhotoThroughWorkerAndHost(benchmark::State& state) {
  const std::string jpeg = Photo("photo320.jpg");
  Rig& rig = TheRig();
  double total = 0;
  for (auto _ : state) {
    if (!rig.Receive(jpeg, 0)) state.SkipWithError("the photograph did not end");
    total += rig.total_ms();
  }
  const double per = total / static_cast<double>(state.iterations());
  state.counters["photo_bytes"] = static_cast<double>(jpeg.size());
  state.counters["ms_per_photo"] = per;
  state.counters["KB_per_s"] = static_cast<double>(jpeg.size()) / per;
  state.counters["us_per_GetByte"] = per * 1000.0 / static_cast<double>(jpeg.size());
}
BENCHMARK(BM_PhotoThroughWorkerAndHost)->Unit(benchmark::kMillisecond)->Iterations(10);

// On a line of the given speed: how long after its last byte the picture is
// complete, and how long each band waits after its bytes arrived.
void BM_PhotoOnALine(benchmark::State& state) {
  const long bits = state.range(0);
  const std::string jpeg = Photo(bits >= 9600 ? "photo320.jpg" : "grey64.jpg");
  Rig& rig = TheRig();
  double tail = 0, lag = 0, first = 0, total = 0;
  for (auto _ : state) {
    if (!rig.Receive(jpeg, bits)) state.SkipWithError("the photograph did not end");
    tail = std::max(tail, rig.tail_ms());
    lag = std::max(lag, rig.worst_band_lag_ms());
    first = rig.first_band_ms();
    total = rig.total_ms();
  }
  state.counters["photo_bytes"] = static_cast<double>(jpeg.size());
  state.counters["line_ms"] =
      static_cast<double>(jpeg.size() - 2) * 8000.0 / static_cast<double>(bits);
  state.counters["total_ms"] = total;
  state.counters["last_row_after_last_byte_ms"] = tail;
  state.counters["worst_band_lag_ms"] = lag;
  state.counters["first_band_ms"] = first;
}
BENCHMARK(BM_PhotoOnALine)->Arg(256000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhotoOnALine)->Arg(1200)->Iterations(1)->Unit(benchmark::kMillisecond);

// djpeg on the same file, as a program (its start included), to the same
// dithered greys.
void BM_DjpegSameFile(benchmark::State& state) {
  const std::string file = std::string(CORVIL_TEST_PHOTOS) + "/photo320.jpg";
  const char* argv[] = {"djpeg", "-grayscale", "-colors",   "256",        "-dither",
                        "fs",    "-outfile",   "/dev/null", file.c_str(), nullptr};
  for (auto _ : state) {
    pid_t pid;
    if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
      state.SkipWithError("no djpeg");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
  }
}
BENCHMARK(BM_DjpegSameFile)->Unit(benchmark::kMillisecond);

// The decoding alone, in this process, from memory.
void BM_DecodeInProcess(benchmark::State& state) {
  const std::string jpeg = Photo("photo320.jpg");
  struct In : jpeg::PhotoInput {
    const std::string& d;
    size_t pos = 2;
    explicit In(const std::string& data) : d(data) {}
    int PullByte(int) override { return pos < d.size() ? static_cast<uint8_t>(d[pos++]) : -1; }
  };
  struct Out : jpeg::PhotoOutput {
    void Bitmap(const uint8_t*, size_t, size_t) override {}
    void Row(int, const uint8_t* r, size_t) override { benchmark::DoNotOptimize(r[0]); }
  } out;
  for (auto _ : state) {
    In in(jpeg);
    jpeg::DecodePhoto(in, out, 256);
  }
}
BENCHMARK(BM_DecodeInProcess)->Unit(benchmark::kMillisecond);

}  // namespace
