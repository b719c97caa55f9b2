// The real JPEG worker against the host's photo reception: the photograph
// pulled byte by byte from a line that delivers at its own pace, the bitmap
// and the rows handed over, and the worker's end in every case (complete,
// silent, damaged, killed, missing).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/platform/clock.h"
#include "shell/platform/message_queue.h"
#include "shell/platform/shared_memory.h"
#include "tests/support/test_photos.h"
#include "transfer/photo_reception.h"
#include "transfer/workerlink/photo_bitmap.h"
#include "workers/jpeg/photo_decoder.h"

namespace corvil::transfer {
namespace {

using platform::Hwnd;
using platform::LResult;

std::string ReadPhoto(const std::string& name) { return testing::ReadTestPhoto(name); }

// The same file decoded in this process: what the rows must be.
std::vector<std::vector<uint8_t>> ReferenceRows(const std::string& jpeg) {
  // Reads from position 2, after the two-byte start marker, because the decoder is given the data
  // that follow it; the rig's line leaves out the same two bytes. At the end it gives -1 at once
  // instead of waiting.
  struct In : jpeg::PhotoInput {
    const std::string& d;
    size_t pos = 2;
    explicit In(const std::string& data) : d(data) {}
    int PullByte(int) override { return pos < d.size() ? static_cast<uint8_t>(d[pos++]) : -1; }
  } in(jpeg);
  struct Out : jpeg::PhotoOutput {
    std::vector<std::vector<uint8_t>> rows;
    void Bitmap(const uint8_t*, size_t, size_t) override {}
    void Row(int, const uint8_t* r, size_t n) override { rows.emplace_back(r, r + n); }
  } out;
  jpeg::DecodePhoto(in, out, 256);
  return out.rows;
}

// Plays the host around a PhotoReception: it owns the queue, the shared block and the window, and
// is also the front end that the reception calls back. The worker's messages reach the window,
// whose procedure hands them to the reception; that in turn pulls bytes through NextByte and
// delivers rows through PutPhotoRow. The public counters record what came, for the tests to read.
// Line must be called before Start.
class PhotoRig : public PhotoFrontEnd {
 public:
  explicit PhotoRig(int jpegSend = 0) {
    // The run directory goes first in PATH so that the worker built with the tests is the one
    // found. It has to be set before Start launches a program.
    const std::string path =
        std::string(CORVIL_RUN_DIR) + ":" + (getenv("PATH") ? getenv("PATH") : "");
    setenv("PATH", path.c_str(), 1);
    queue_ = std::make_unique<platform::MessageQueue>();
    block_ = platform::SharedBlock::Allocate(kBlockSize);
    window_ = queue_->CreateWindow([this](Hwnd, uint16_t m, uint16_t w, uint32_t l) -> LResult {
      // The reception sees each message first; an empty result means that it is not one of its
      // own.
      if (auto r = reception->HandleMessage(m, w, l)) return *r;
      if (m == platform::wm::Timer) {
        // The worker has no timer from this queue, so the tick is passed on to it while it has a
        // window.
        if (reception->Worker() != 0)
          queue_->PostMessage(reception->Worker(), platform::wm::Timer, 0, 0);
        reception->OnTimer();
      }
      return 0;
    });
    // Made after the window because it needs the handle. The timer is set last, so a tick always
    // finds a reception.
    reception = std::make_unique<PhotoReception>(window_, *block_, *this, jpegSend);
    queue_->SetTimer(window_, 1, 100);
  }
  ~PhotoRig() override {
    const pid_t pid = reception->WorkerPid();
    // The pid must be above 0, as kill takes 0 for the caller's own process group and -1 for every
    // process it may signal. A worker already reaped is left alone, since its pid may have been
    // given to another process.
    if (pid > 0 && !queue_->ChildExitStatus(pid)) kill(pid, SIGKILL);
    // The reception is declared before the queue and the block, so by default it would be
    // destroyed after them. Resetting it here ends it while both still exist.
    reception.reset();
    queue_.reset();
  }

  // The line: `bytes` arrive at `bytesPerMs` (0: all at once) from now on.
  void Line(const std::string& bytes, double bytesPerMs = 0) {
    line_ = bytes;
    pos_ = 0;
    rate_ = bytesPerMs;
    begin_ = platform::MonotonicMs();
  }
  size_t Arrived() const {
    if (rate_ <= 0) return line_.size();
    // At 12 bytes per ms, for example, 1200 bytes have arrived after 100 ms; the length of the
    // line is the upper bound.
    return std::min(line_.size(), static_cast<size_t>((platform::MonotonicMs() - begin_) * rate_));
  }
  size_t taken() const { return pos_; }

  bool RunUntil(const std::function<bool()>& done, double seconds) {
    // The time is checked between messages only. That bound holds because the 100 ms tick wakes
    // Pump even when nothing else comes.
    const uint64_t deadline = platform::MonotonicMs() + static_cast<uint64_t>(seconds * 1000);
    while (!done() && platform::MonotonicMs() < deadline) Pump();
    return done();
  }
  bool WorkerExited() {
    const pid_t pid = reception->WorkerPid();
    return pid > 0 && queue_->ChildExitStatus(pid).has_value();
  }

  // PhotoFrontEnd.
  int NextByte(int tenths) override {
    // The wait is given in tenths of a second: 25 would be 2500 ms.
    const uint64_t deadline = platform::MonotonicMs() + static_cast<uint64_t>(tenths) * 100;
    for (;;) {
      // Looked at before the deadline, so a byte that is already there is given even with a wait
      // of 0.
      if (pos_ < Arrived()) {
        last_byte_ms = platform::MonotonicMs();
        // The cast keeps 0xFF as 255; as a signed char it would become -1, the sign for no byte.
        return static_cast<uint8_t>(line_[pos_++]);
      }
      if (platform::MonotonicMs() >= deadline) return -1;
      // Messages are handled while waiting, so the reception can be entered again from inside this
      // call. The position is therefore read afresh on each turn.
      Pump();
    }
  }
  void ReturnBytes(const std::vector<uint8_t>& bytes) override {
    returned.insert(returned.end(), bytes.begin(), bytes.end());
  }
  bool IdlePictureShown() override { return false; }
  void ClearScreen() override {}
  void PlacePhoto(const uint8_t* header, size_t n, size_t m) override {
    ++bitmaps;
    stored = ParseBitmapHeader(header, n, info);
    pixel_bytes = m;
  }
  void PutPhotoRow(int number, const uint8_t* row, size_t bytes) override {
    numbers.push_back(number);
    rows.emplace_back(row, row + bytes);
    // How much of the line had been read when this row came; the slow line's test uses it to see
    // that rows do not wait for the end.
    taken_at_row.push_back(pos_);
    // InSendMessage tells a row that was sent from one that was posted.
    sent_rows += queue_->InSendMessage();
  }
  void FinishPhoto() override { ++finishes; }
  void PhotoEnded() override {
    ++ended;
    ended_ms = platform::MonotonicMs();
  }
  void WorkerMissing() override { ++missing; }

  std::unique_ptr<PhotoReception> reception;
  int bitmaps = 0, finishes = 0, ended = 0, missing = 0, sent_rows = 0;
  bool stored = false;
  BitmapInfo info;
  size_t pixel_bytes = 0;
  std::vector<int> numbers;
  std::vector<std::vector<uint8_t>> rows;
  std::vector<size_t> taken_at_row;
  std::vector<uint8_t> returned;
  uint64_t last_byte_ms = 0, ended_ms = 0;

 private:
  // As the host's loop: a wait for the next message (the tick comes every
  // 100 ms), then its handling.
  void Pump() {
    platform::Message m;
    if (queue_->GetMessage(m)) queue_->DispatchMessage(m);
  }

  std::unique_ptr<platform::MessageQueue> queue_;
  std::unique_ptr<platform::SharedBlock> block_;
  Hwnd window_ = 0;
  std::string line_;
  size_t pos_ = 0;
  double rate_ = 0;
  uint64_t begin_ = 0;
};

// The parameter is the JPEGSend setting, 0 or 1, handed to the rig.
class PhotoWorker : public ::testing::TestWithParam<int> {};

TEST_P(PhotoWorker, DecodesAPhotographRowByRowAndStopsAtItsEnd) {
  const std::string jpeg = ReadPhoto("photo320.jpg");
  PhotoRig rig(GetParam());
  // The text behind the picture is there to be left unread: one byte taken from it would show in
  // taken().
  rig.Line(jpeg.substr(2) + "after the picture");
  ASSERT_TRUE(rig.reception->Start(-1));
  EXPECT_TRUE(rig.reception->Running());
  ASSERT_TRUE(rig.RunUntil([&] { return rig.ended > 0; }, 30));
  EXPECT_FALSE(rig.reception->Running());
  EXPECT_EQ(rig.bitmaps, 1);
  EXPECT_TRUE(rig.stored);
  EXPECT_EQ(rig.info.width, 320);
  // The bitmap has room for 242 lines of 320 bytes, 77440 in all, though 240 rows are delivered.
  EXPECT_EQ(rig.pixel_bytes, 242u * 320);
  ASSERT_EQ(rig.rows.size(), 240u);
  EXPECT_EQ(rig.rows, ReferenceRows(jpeg));
  for (int i = 0; i < 240; ++i) ASSERT_EQ(rig.numbers[i], i + 1);
  EXPECT_EQ(rig.finishes, 1);
  // Rows come sent with JPEGSend, posted and acknowledged without.
  EXPECT_EQ(rig.sent_rows, GetParam() != 0 ? 240 : 0);
  // The worker took the JPEG data and not one byte more.
  EXPECT_EQ(rig.taken(), jpeg.size() - 2);
  // PhotoEnded can come before the process is gone, so its exit is awaited separately.
  EXPECT_TRUE(rig.RunUntil([&] { return rig.WorkerExited(); }, 10));
}

INSTANTIATE_TEST_SUITE_P(JpegSend, PhotoWorker, ::testing::Values(0, 1));

// On a slow line the rows come as their bytes arrive, not at the end.
TEST(PhotoWorkerLine, RowsArriveWhileTheDataStillComes) {
  const std::string jpeg = ReadPhoto("photo320.jpg");
  PhotoRig rig;
  rig.Line(jpeg.substr(2), 12.0);  // about 1.5 s for the picture
  ASSERT_TRUE(rig.reception->Start(-1));
  ASSERT_TRUE(rig.RunUntil([&] { return rig.ended > 0; }, 30));
  ASSERT_EQ(rig.rows.size(), 240u);
  // Index 9 is the tenth row and 119 the middle one. Had the worker read everything before
  // decoding, both would stand at the full size.
  EXPECT_LT(rig.taken_at_row[9], jpeg.size() / 2);
  EXPECT_LT(rig.taken_at_row[119], jpeg.size() * 3 / 4);
}

// The data of a picture spread over two entities reach the worker whole.
TEST(PhotoWorkerLine, APictureInTwoEntitiesIsDecodedWhole) {
  const std::string jpeg = ReadPhoto("photo320.jpg");
  const std::string data = jpeg.substr(2);
  const size_t first = 5000, rest = data.size() - first;
  // The next entity's length: its 'R' and the rest, five bits a byte.
  const long n = static_cast<long>(rest + 1);
  std::string entity = "\x1b\x70\x23\x40\x7f";
  // The length is cut into 5, 5 and 5 bits, high part first, so it must stay below 32768. For
  // 12345 the parts are 12, 1 and 25, giving 0x6C, 0x61 and 0x59.
  entity += static_cast<char>(0x60 | ((n >> 10) & 0x1F));
  entity += static_cast<char>(0x60 | ((n >> 5) & 0x1F));
  entity += static_cast<char>(0x40 | (n & 0x1F));
  entity += '\x52';
  PhotoRig rig;
  rig.Line(data.substr(0, first) + entity + data.substr(first) + "\x1f\x41\x41");
  // The reception is told that 5000 picture bytes come before the next entity's header, so it
  // knows where to expect one.
  ASSERT_TRUE(rig.reception->Start(static_cast<long>(first)));
  ASSERT_TRUE(rig.RunUntil([&] { return rig.ended > 0; }, 30));
  // Equal rows show that the header in the middle was taken out and no picture byte was lost with
  // it.
  EXPECT_EQ(rig.rows, ReferenceRows(jpeg));
  EXPECT_TRUE(rig.returned.empty());
}

TEST(PhotoWorkerLine, DataThatStopEndTheWorkerAfterTheSilence) {
  const std::string jpeg = ReadPhoto("photo320.jpg");
  PhotoRig rig;
  rig.Line(jpeg.substr(2, jpeg.size() / 2));
  ASSERT_TRUE(rig.reception->Start(-1));
  ASSERT_TRUE(rig.RunUntil([&] { return rig.ended > 0; }, 30));
  // Measured from the last byte taken, not from the start, so the time spent decoding before the
  // silence does not count.
  EXPECT_GE(rig.ended_ms - rig.last_byte_ms, 2400u);
  EXPECT_EQ(rig.bitmaps, 1);
  // Half of the data is enough for at least 60 good rows; what comes after them is not compared.
  ASSERT_GE(rig.rows.size(), 60u);
  const auto reference = ReferenceRows(jpeg);
  for (size_t i = 0; i < 60; ++i) EXPECT_EQ(rig.rows[i], reference[i]) << i;
  EXPECT_TRUE(rig.RunUntil([&] { return rig.WorkerExited(); }, 10));
}

TEST(PhotoWorkerLine, GarbageEndsTheWorkerWithoutAPicture) {
  std::string garbage;
  // A fixed seed gives the same garbage on every run. It must not be 0, because shifts and XOR
  // would then yield only zeros.
  uint32_t x = 99;
  for (int i = 0; i < 3000; ++i) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    garbage += static_cast<char>(x);
  }
  PhotoRig rig;
  rig.Line(garbage);
  ASSERT_TRUE(rig.reception->Start(-1));
  ASSERT_TRUE(rig.RunUntil([&] { return rig.ended > 0; }, 30));
  EXPECT_EQ(rig.bitmaps, 0);
  // The reception still finishes once, even though no bitmap was ever placed.
  EXPECT_EQ(rig.finishes, 1);
  // Not a marker after the start: one byte is taken, the rest is the page's.
  EXPECT_EQ(rig.taken(), 1u);
  EXPECT_TRUE(rig.RunUntil([&] { return rig.WorkerExited(); }, 10));
}

TEST(PhotoWorkerLine, AKilledWorkerEndsItsPhotographAndTheRowsStay) {
  const std::string jpeg = ReadPhoto("photo320.jpg");
  PhotoRig rig;
  // At 4 bytes per ms the data take about three times as long as in the slow line's test, so the
  // worker is still busy when row 20 comes.
  rig.Line(jpeg.substr(2), 4.0);
  ASSERT_TRUE(rig.reception->Start(-1));
  ASSERT_TRUE(rig.RunUntil([&] { return rig.rows.size() >= 20; }, 30));
  kill(rig.reception->WorkerPid(), SIGKILL);
  ASSERT_TRUE(rig.RunUntil([&] { return rig.ended > 0; }, 10));
  EXPECT_FALSE(rig.reception->Running());
  EXPECT_EQ(rig.finishes, 1);
  EXPECT_GE(rig.rows.size(), 20u);
  // Fewer than 240 rows proves that the kill struck before the picture was complete.
  EXPECT_LT(rig.rows.size(), 240u);
}

TEST(PhotoWorkerLine, AMissingWorkerIsReported) {
  PhotoRig rig;
  // Replaces the launch with a failed one and must be set before Start. No loop runs afterwards:
  // the missing worker is reported from within Start itself.
  rig.reception->SetProgramStarter([](std::string_view) {
    return platform::StartedProgram{2, -1, 0};
  });
  EXPECT_FALSE(rig.reception->Start(-1));
  EXPECT_EQ(rig.missing, 1);
  EXPECT_FALSE(rig.reception->Running());
}

}  // namespace
}  // namespace corvil::transfer
