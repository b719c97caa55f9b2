#include "shell/platform/message_queue.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "shell/platform/clock.h"

namespace corvil::platform {
namespace {

constexpr uint16_t kHello = wm::User + 1;  // child -> host, posted: wParam = child window
constexpr uint16_t kAdd = wm::User + 2;    // sent: returns wParam + lParam
constexpr uint16_t kEarly = wm::User + 3;  // sent: replies early, then waits for kGo
constexpr uint16_t kGo = wm::User + 4;
constexpr uint16_t kAsk = wm::User + 5;  // sent back to the host from inside a send
constexpr uint16_t kCallBack = wm::User + 6;
constexpr uint16_t kDone = wm::User + 7;
constexpr uint16_t kTick = 1;

// Runs the queue until `done` holds, at most `ms` milliseconds; a timer keeps
// GetMessage from waiting longer than 10 ms at a time.
bool PumpUntil(MessageQueue& q, Hwnd timerWindow, const std::function<bool()>& done,
               int ms = 5000) {
  q.SetTimer(timerWindow, 99, 10);
  const uint64_t deadline = MonotonicMs() + ms;
  Message m;
  while (!done() && MonotonicMs() < deadline) {
    if (!q.GetMessage(m)) break;
    q.DispatchMessage(m);
  }
  q.KillTimer(timerWindow, 99);
  return done();
}

TEST(MessageQueue, PostedMessagesComeInOrderBeforeTimers) {
  MessageQueue q;
  std::vector<uint16_t> seen;
  const Hwnd w = q.CreateWindow([&](Hwnd, uint16_t msg, uint16_t wp, uint32_t) {
    seen.push_back(msg == wm::Timer ? static_cast<uint16_t>(0x1000 + wp) : msg);
    return 0;
  });
  ASSERT_NE(w, 0);
  ASSERT_TRUE(q.SetTimer(w, kTick, 5));
  usleep(20000);
  for (uint16_t i = 0; i < 5; ++i) ASSERT_TRUE(q.PostMessage(w, wm::User + i, 0, 0));
  Message m;
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(q.GetMessage(m));
    q.DispatchMessage(m);
  }
  EXPECT_EQ(seen, (std::vector<uint16_t>{wm::User, wm::User + 1, wm::User + 2, wm::User + 3,
                                         wm::User + 4, 0x1000 + kTick}));
  // A late timer gives one tick, not one per period missed.
  EXPECT_FALSE(q.PeekMessage(m, true));
  q.PostQuitMessage(3);
  EXPECT_FALSE(q.GetMessage(m));
  EXPECT_EQ(m.message, wm::Quit);
  EXPECT_EQ(m.wParam, 3);
}

TEST(MessageQueue, SendWithinAProgramCallsTheProcedureAtOnce) {
  MessageQueue q;
  bool inside = false;
  bool replied = true;
  const Hwnd w = q.CreateWindow([&](Hwnd, uint16_t msg, uint16_t wp, uint32_t lp) -> LResult {
    if (msg != kAdd) return 0;
    inside = true;
    replied = q.ReplyMessage(1);  // no other program to release
    return wp + static_cast<LResult>(lp);
  });
  EXPECT_EQ(q.SendMessage(w, kAdd, 2, 40), 42);
  EXPECT_TRUE(inside);
  EXPECT_FALSE(replied);
  EXPECT_FALSE(q.InSendMessage());
  EXPECT_EQ(q.SendMessage(static_cast<Hwnd>(w + 1), kAdd, 2, 40), 0);  // not a window
}

TEST(MessageQueue, WindowMayDestroyItselfAndLaterMessagesAreDropped) {
  MessageQueue q;
  int destroyed = 0, others = 0;
  const Hwnd w = q.CreateWindow([&](Hwnd h, uint16_t msg, uint16_t wp, uint32_t lp) -> LResult {
    if (msg == wm::Destroy)
      ++destroyed;
    else if (msg != wm::Close)
      ++others;
    return q.DefWindowProc(h, msg, wp, lp);
  });
  ASSERT_TRUE(q.PostMessage(w, wm::Close, 0, 0));
  ASSERT_TRUE(q.PostMessage(w, wm::User, 0, 0));
  Message m;
  while (q.PeekMessage(m, true)) q.DispatchMessage(m);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(others, 0);
  EXPECT_FALSE(q.IsWindow(w));
  EXPECT_FALSE(q.PostMessage(w, wm::User, 0, 0));
  EXPECT_FALSE(q.SetTimer(w, 1, 100));
}

TEST(MessageQueue, ReadableDescriptorPostsOnceUntilAskedAgain) {
  MessageQueue q;
  int notified = 0;
  const Hwnd w = q.CreateWindow([&](Hwnd, uint16_t msg, uint16_t, uint32_t) {
    if (msg == kDone) ++notified;
    return 0;
  });
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  ASSERT_TRUE(q.NotifyReadable(p[0], w, kDone));
  Message m;
  EXPECT_FALSE(q.PeekMessage(m, true));
  ASSERT_EQ(write(p[1], "x", 1), 1);
  EXPECT_TRUE(PumpUntil(q, w, [&] { return notified == 1; }));
  // Still readable, but not asked again: no second message.
  PumpUntil(
      q, w, [] { return false; }, 30);
  EXPECT_EQ(notified, 1);
  ASSERT_TRUE(q.NotifyReadable(p[0], w, kDone));
  EXPECT_TRUE(PumpUntil(q, w, [&] { return notified == 2; }));
  close(p[0]);
  close(p[1]);
}

TEST(MessageQueue, RoomToWriteIsToldApartFromDataToRead) {
  MessageQueue q;
  int readable = 0, writable = 0;
  const Hwnd w = q.CreateWindow([&](Hwnd, uint16_t msg, uint16_t, uint32_t) {
    if (msg == kDone) ++readable;
    if (msg == kDone + 1) ++writable;
    return 0;
  });
  int s[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, s), 0);
  // Full: nothing more can be written until the other end reads.
  char block[4096] = {};
  while (write(s[0], block, sizeof block) > 0) {
  }
  ASSERT_TRUE(q.NotifyReadable(s[0], w, kDone));
  ASSERT_TRUE(q.NotifyWritable(s[0], w, kDone + 1));
  PumpUntil(
      q, w, [] { return false; }, 30);
  EXPECT_EQ(writable, 0);
  while (read(s[1], block, sizeof block) > 0) {
  }
  EXPECT_TRUE(PumpUntil(q, w, [&] { return writable == 1; }));
  EXPECT_EQ(readable, 0);  // the readable notification still waits
  PumpUntil(
      q, w, [] { return false; }, 30);
  EXPECT_EQ(writable, 1);  // spent until asked again
  ASSERT_EQ(write(s[1], "x", 1), 1);
  EXPECT_TRUE(PumpUntil(q, w, [&] { return readable == 1; }));
  ASSERT_TRUE(q.NotifyWritable(s[0], w, kDone + 1));
  q.CancelWriteNotify(s[0]);
  PumpUntil(
      q, w, [] { return false; }, 30);
  EXPECT_EQ(writable, 1);
  close(s[0]);
  close(s[1]);
}

TEST(MessageQueue, DeferredDeletesRunAtTheTopOfTheLoopOnly) {
  int argc = 1;
  char arg0[] = "platform_tests";
  char* argv[] = {arg0, nullptr};
  QCoreApplication app(argc, argv);
  {
    MessageQueue q;
    bool gone = false;
    bool goneInside = true;
    const Hwnd w = q.CreateWindow([&](Hwnd self, uint16_t msg, uint16_t, uint32_t) -> LResult {
      if (msg != wm::User) return 0;
      auto* o = new QObject;
      QObject::connect(o, &QObject::destroyed, [&] { gone = true; });
      o->deleteLater();
      PumpUntil(
          q, self, [] { return false; }, 20);  // a nested wait
      goneInside = gone;
      return 0;
    });
    q.PostMessage(w, wm::User, 0, 0);
    Message m;
    ASSERT_TRUE(q.GetMessage(m));
    q.DispatchMessage(m);
    EXPECT_FALSE(goneInside);
    EXPECT_TRUE(PumpUntil(
        q, w, [&] { return gone; }, 1000));
  }
}

// A test playing a started program by hand, to feed the queue bad frames.
TEST(MessageQueue, MisbehavingPeerIsCutOff) {
  MessageQueue q;
  const int fd = q.OpenChildLink();
  ASSERT_GE(fd, 0);
  uint8_t hello[16];
  ASSERT_EQ(read(fd, hello, 16), 16);
  const uint8_t id = hello[8];
  auto frame = [](uint8_t kind, uint16_t hwnd) {
    std::vector<uint8_t> f(16, 0);
    f[0] = kind;
    f[2] = static_cast<uint8_t>(hwnd);
    f[3] = static_cast<uint8_t>(hwnd >> 8);
    return f;
  };
  const Hwnd mine = static_cast<Hwnd>(id << 8 | 1);
  const Hwnd forged = static_cast<Hwnd>(0x7701);  // a window of some other program
  std::vector<uint8_t> out = frame(2, mine);
  const auto f2 = frame(2, forged);
  out.insert(out.end(), f2.begin(), f2.end());
  const auto reply = frame(6, 0);  // a reply nobody waits for
  out.insert(out.end(), reply.begin(), reply.end());
  ASSERT_EQ(write(fd, out.data(), out.size()), static_cast<ssize_t>(out.size()));
  const Hwnd w = q.CreateWindow([](Hwnd, uint16_t, uint16_t, uint32_t) -> LResult { return 0; });
  EXPECT_TRUE(PumpUntil(
      q, w, [&] { return q.IsWindow(mine); }, 1000));
  EXPECT_FALSE(q.IsWindow(forged));
  const uint8_t garbage[16] = {0x77, 1, 2, 3};
  ASSERT_EQ(write(fd, garbage, 16), 16);
  EXPECT_TRUE(PumpUntil(
      q, w, [&] { return !q.IsWindow(mine); }, 1000));
  close(fd);
}

// A second program on its own thread, linked to the test's queue by a socket
// as a started program would be.
class Child {
 public:
  using Handler = std::function<LResult(MessageQueue&, Hwnd host, uint16_t, uint16_t, uint32_t)>;
  Child(int fd, Hwnd host, Handler handler) {
    thread_ = std::thread([this, fd, host, handler] {
      MessageQueue q(fd);
      sawHost_ = q.IsWindow(host);
      Hwnd self = q.CreateWindow([&](Hwnd, uint16_t msg, uint16_t wp, uint32_t lp) -> LResult {
        if (msg == wm::Close) {
          q.PostQuitMessage(0);
          return 0;
        }
        return handler(q, host, msg, wp, lp);
      });
      q.PostMessage(host, kHello, self, 0);
      Message m;
      while (q.GetMessage(m)) q.DispatchMessage(m);
    });
  }
  ~Child() {
    if (thread_.joinable()) thread_.join();
  }
  void Join() { thread_.join(); }
  bool saw_host() const { return sawHost_; }

 private:
  std::thread thread_;
  std::atomic<bool> sawHost_{false};
};

class TwoPrograms : public ::testing::Test {
 protected:
  void StartChild(Child::Handler handler) {
    host_ = q_.CreateWindow([this](Hwnd, uint16_t msg, uint16_t wp, uint32_t lp) -> LResult {
      if (msg == kHello) child_ = wp;
      if (msg == kAsk) return static_cast<LResult>(wp) * 10;
      if (msg == kDone) done_ = static_cast<int>(lp);
      return 0;
    });
    const int fd = q_.OpenChildLink();
    ASSERT_GE(fd, 0);
    child_thread_ = std::make_unique<Child>(fd, host_, std::move(handler));
    ASSERT_TRUE(PumpUntil(q_, host_, [this] { return child_ != 0; }));
    EXPECT_TRUE(child_thread_->saw_host());
    EXPECT_TRUE(q_.IsWindow(child_));
    EXPECT_NE(child_ >> 8, host_ >> 8);
  }
  void StopChild() {
    q_.PostMessage(child_, wm::Close, 0, 0);
    child_thread_.reset();
  }

  MessageQueue q_;
  Hwnd host_ = 0;
  Hwnd child_ = 0;
  int done_ = -1;
  std::unique_ptr<Child> child_thread_;
};

TEST_F(TwoPrograms, SendWaitsForTheResultAndPostDoesNot) {
  std::atomic<int> posted{0};
  StartChild([&](MessageQueue&, Hwnd, uint16_t msg, uint16_t wp, uint32_t lp) -> LResult {
    if (msg == kAdd) return wp + static_cast<LResult>(lp);
    if (msg == kGo) {
      usleep(50000);  // a busy receiver
      ++posted;
    }
    return 0;
  });
  EXPECT_EQ(q_.SendMessage(child_, kAdd, 1000, 234), 1234);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(q_.PostMessage(child_, kGo, 0, 0));
  EXPECT_LT(posted.load(), 3);  // the posts did not wait for the busy receiver
  // A sent message goes before the posted ones that wait.
  EXPECT_EQ(q_.SendMessage(child_, kAdd, 1, 2), 3);
  EXPECT_LT(posted.load(), 3);
  EXPECT_TRUE(PumpUntil(q_, host_, [&] { return posted.load() == 3; }));
  StopChild();
}

TEST_F(TwoPrograms, EarlyReplyReleasesTheSender) {
  StartChild([](MessageQueue& q, Hwnd host, uint16_t msg, uint16_t wp, uint32_t) -> LResult {
    if (msg != kEarly) return 0;
    EXPECT_TRUE(q.InSendMessage());
    EXPECT_TRUE(q.ReplyMessage(wp + 1));
    EXPECT_FALSE(q.ReplyMessage(5));  // once only
    // Still inside the handler: wait for the host to speak again, which it
    // can only do once its SendMessage has returned.
    Message m;
    while (q.GetMessage(m)) {
      if (m.message == kGo) break;
      q.DispatchMessage(m);
    }
    q.PostMessage(host, kDone, 0, 77);
    return 999;  // ignored: the sender already has its answer
  });
  EXPECT_EQ(q_.SendMessage(child_, kEarly, 41, 0), 42);
  EXPECT_EQ(done_, -1);
  ASSERT_TRUE(q_.PostMessage(child_, kGo, 0, 0));
  EXPECT_TRUE(PumpUntil(q_, host_, [this] { return done_ == 77; }));
  StopChild();
}

TEST_F(TwoPrograms, SenderHandlesMessagesSentToItWhileItWaits) {
  StartChild([](MessageQueue& q, Hwnd host, uint16_t msg, uint16_t wp, uint32_t) -> LResult {
    if (msg != kCallBack) return 0;
    return q.SendMessage(host, kAsk, wp, 0) + 1;  // the host is inside its own SendMessage
  });
  EXPECT_EQ(q_.SendMessage(child_, kCallBack, 7, 0), 71);
  StopChild();
}

TEST_F(TwoPrograms, ProgramThatEndsIsNoLongerAWindow) {
  StartChild([](MessageQueue&, Hwnd, uint16_t, uint16_t, uint32_t) -> LResult { return 0; });
  const Hwnd child = child_;
  StopChild();
  EXPECT_TRUE(PumpUntil(q_, host_, [&] { return !q_.IsWindow(child); }));
  EXPECT_FALSE(q_.PostMessage(child, kGo, 0, 0));
  EXPECT_EQ(q_.SendMessage(child, kAdd, 1, 1), 0);
}

TEST_F(TwoPrograms, QtEventsRunWhileTheProgramWaits) {
  int argc = 1;
  char arg0[] = "platform_tests";
  char* argv[] = {arg0, nullptr};
  {
    QCoreApplication app(argc, argv);
    MessageQueue q;  // a queue on the Qt thread, created after the application
    bool fired = false;
    QTimer::singleShot(20, [&] { fired = true; });
    QEventLoop foreign;
    Hwnd child = 0;
    int asked = 0;
    const Hwnd host = q.CreateWindow([&](Hwnd, uint16_t msg, uint16_t wp, uint32_t) -> LResult {
      if (msg == kHello) child = wp;
      if (msg != kAsk) return 0;
      ++asked;
      foreign.quit();
      return wp * 10;
    });
    const int fd = q.OpenChildLink();
    ASSERT_GE(fd, 0);
    {
      Child c(fd, host,
              [](MessageQueue& cq, Hwnd h, uint16_t msg, uint16_t wp, uint32_t) -> LResult {
                if (msg == kGo) cq.SendMessage(h, kAsk, 3, 0);
                return msg == kCallBack ? cq.SendMessage(h, kAsk, wp, 0) + 1 : 0;
              });
      EXPECT_TRUE(PumpUntil(q, host, [&] { return fired && child != 0; }));
      EXPECT_EQ(q.SendMessage(child, kCallBack, 4, 0), 41);
      // A Qt loop of someone else's (a modal dialog, say) still serves the
      // messages other programs send.
      ASSERT_TRUE(q.PostMessage(child, kGo, 0, 0));
      QTimer::singleShot(2000, &foreign, &QEventLoop::quit);
      foreign.exec();
      EXPECT_EQ(asked, 2);
      q.PostMessage(child, wm::Close, 0, 0);
    }
    // The queue must go before the application it registered with.
  }
  StartChild([](MessageQueue&, Hwnd, uint16_t, uint16_t, uint32_t) -> LResult { return 0; });
  StopChild();
}

}  // namespace
}  // namespace corvil::platform
