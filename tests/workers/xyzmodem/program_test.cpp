// The pieces of the cvilxyzm program around the engines: the link that
// gathers bytes and progress, and the worker steps of the automation script.
#include <gtest/gtest.h>

#include "tests/workers/xyzmodem/script_link.h"
#include "workers/xyzmodem/program/batched_link.h"
#include "workers/xyzmodem/program/worker_script.h"

namespace corvil::testing {
namespace {

using xyzmodem::BatchedLink;

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(BatchedLink, BytesGoOverInOnePieceBeforeEveryWait) {
  ScriptLink inner;
  std::vector<std::size_t> pieces;
  inner.onSend = [&](const std::uint8_t*, std::size_t n) { pieces.push_back(n); };
  BatchedLink link(inner, 8192);
  for (int i = 0; i < 10; ++i) link.sendBytes(Bytes("header").data(), 6);
  link.sendByte('!');
  EXPECT_TRUE(inner.sent.empty());
  // A byte already there is handed out without sending anything.
  inner.feed("A");
  EXPECT_EQ(link.getLinkByte(10), 'A');
  EXPECT_TRUE(inner.sent.empty());
  // Waiting for the answer: the far end gets everything first.
  EXPECT_EQ(link.getLinkByte(10), -1);
  EXPECT_EQ(pieces, std::vector<std::size_t>{61});

  const std::vector<std::uint8_t> big(20000, 'x');
  link.sendBytes(big.data(), 5000);
  link.sendBytes(big.data(), 5000);  // would overflow the piece: the first goes
  link.sendBytes(big.data(), big.size());
  link.pauseTenths(1);
  EXPECT_EQ(pieces, (std::vector<std::size_t>{61, 5000, 5000, 20000}));
  EXPECT_EQ(inner.sent.size(), 30061u);
}

TEST(BatchedLink, AFullQueueGetsWhatFitsAndTheRestAfter) {
  ScriptLink inner;
  std::vector<std::size_t> pieces;
  inner.queued = 16384 - 1024 - 3000;  // room for 3000 bytes
  inner.onSend = [&](const std::uint8_t*, std::size_t n) {
    pieces.push_back(n);
    inner.queued = 0;  // the host wrote what it could: the line drained
  };
  BatchedLink link(inner, 8192);
  const std::vector<std::uint8_t> data(8000, 'y');
  link.sendBytes(data.data(), data.size());
  link.Flush();
  EXPECT_EQ(pieces, (std::vector<std::size_t>{3000, 5000}));
  // The queue that looks full lets the shell wait as it must.
  inner.queued = 16000;
  inner.onSend = [&](const std::uint8_t*, std::size_t n) { pieces.push_back(n); };
  link.sendBytes(data.data(), 100);
  link.Flush();
  EXPECT_EQ(pieces.back(), 100u);
  EXPECT_EQ(inner.queued, 16000u);
}

TEST(BatchedLink, BytesGatheredBeforeACancelAreDroppedAndTheCancelSequenceSent) {
  ScriptLink inner;
  BatchedLink link(inner, 8192);
  const std::vector<std::uint8_t> data(6000, 'z');
  link.sendBytes(data.data(), data.size());
  inner.cancel = true;
  const std::vector<std::uint8_t> cancel(10, 0x18);
  link.sendBytes(cancel.data(), cancel.size());
  link.Flush();
  EXPECT_EQ(inner.sent, cancel);
}

TEST(BatchedLink, ProgressIsThinnedButTheLastCountArrives) {
  ScriptLink inner;
  BatchedLink link(inner, 8192);
  link.reportProgress(0, 5000, "F.BIN");  // a name goes at once
  for (long done = 1024; done <= 5000; done += 1024) link.reportProgress(done, 5000, " ");
  EXPECT_EQ(inner.progress, std::vector<long>{0});
  inner.clock += 60;
  link.reportProgress(4999, 5000, " ");  // 50 ms later: at once
  link.reportProgress(5000, 5000, " ");
  EXPECT_EQ(inner.progress, (std::vector<long>{0, 4999}));
  EXPECT_EQ(link.getLinkByte(1), -1);  // a wait hands the held count over
  EXPECT_EQ(inner.progress, (std::vector<long>{0, 4999, 5000}));
  EXPECT_EQ(inner.names, std::vector<std::string>{"F.BIN"});
}

TEST(WorkerScript, StepsOfThisProgramOnly) {
  const std::string script =
      "log run.log\n"
      "worker cvilxyzm dialog 100 set 101 \"FILE.BIN\" press 1   # the name\n"
      "worker cvilkerm dialog 100 press 2\n"
      "worker cvilxyzm dialog 100 check 5 1 select 6 \"Un \\\"deux\\\"\" press 2\n"
      "worker cvilxyzm dialog 100 set 101\n"         // text missing: skipped
      "worker cvilxyzm dialog 100 set 101 \"open\n"  // quote not closed: skipped
      "worker cvilxyzm dialog x press 1\n"
      "worker cvilxyzm dialog 100 push 1\n"
      "  worker cvilxyzm dialog 17 press 2\r\n";
  const auto steps = xyzmodem::ParseWorkerDialogSteps(script, "cvilxyzm");
  ASSERT_EQ(steps.size(), 3u);
  using K = xyzmodem::DialogAction::Kind;
  EXPECT_EQ(steps[0].templateId, 100);
  ASSERT_EQ(steps[0].actions.size(), 2u);
  EXPECT_EQ(steps[0].actions[0].kind, K::Set);
  EXPECT_EQ(steps[0].actions[0].control, 101);
  EXPECT_EQ(steps[0].actions[0].text, "FILE.BIN");
  EXPECT_EQ(steps[0].actions[1].kind, K::Press);
  ASSERT_EQ(steps[1].actions.size(), 3u);
  EXPECT_EQ(steps[1].actions[0].kind, K::Check);
  EXPECT_EQ(steps[1].actions[1].text, "Un \"deux\"");
  EXPECT_EQ(steps[2].templateId, 17);
}

}  // namespace
}  // namespace corvil::testing
