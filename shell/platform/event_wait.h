// Waiting for file descriptors. When a window system's event loop runs on
// the calling thread (a Qt application, through qt_event_loop), waits go
// through it, so windows keep painting and its timers keep firing while a
// program waits for a message; otherwise they are a plain poll(), and a
// program without windows never loads the window system's libraries.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace corvil::platform {

// The event loop of a window system, as the waits use it.
class ForeignLoop {
 public:
  // A descriptor watched for one kind of readiness, switched on and off.
  class Watch {
   public:
    virtual ~Watch() = default;
    virtual void SetEnabled(bool on) = 0;
    virtual bool Enabled() const = 0;
  };
  // A single-shot time limit on a wait.
  class Timer {
   public:
    virtual ~Timer() = default;
    virtual void Start(int ms) = 0;
    virtual void Stop() = 0;
  };

  virtual ~ForeignLoop() = default;
  // The loop runs on the calling thread.
  virtual bool OnLoopThread() const = 0;
  virtual std::unique_ptr<Watch> WatchFd(int fd, bool write, std::function<void()> ready) = 0;
  virtual std::unique_ptr<Timer> MakeTimer() = 0;
  // Processes what is pending; `wait` first waits for an event.
  virtual void ProcessEvents(bool wait) = 0;
  // Deletes the objects whose deferred deletion waits for a loop.
  virtual void DeleteDeferred() = 0;
};

// The loop the waits of this program go through; null (plain poll()) until
// a window system's application object is made.
void SetForeignLoop(ForeignLoop* loop);
ForeignLoop* CurrentForeignLoop();

class EventWait {
 public:
  using Ready = std::function<void(int fd, bool readable, bool writable)>;

  explicit EventWait(Ready ready);
  ~EventWait();
  EventWait(const EventWait&) = delete;
  EventWait& operator=(const EventWait&) = delete;

  // The descriptors of interest; `ready` is called for each one that is ready
  // (hang-up and errors count as readable), also from inside an event loop
  // that another part of the program runs.
  void Watch(int fd, bool read, bool write);
  void Unwatch(int fd);

  // Calls `ready` for what is ready now, without waiting.
  void Poll();
  // Waits up to `timeoutMs` (-1: no limit) for a descriptor or, with `withQt`
  // on the thread of a window system's loop, for any of its events, which is
  // then processed.
  void Wait(int timeoutMs, bool withQt);
  // Processes pending window-system events without waiting; nothing off
  // the loop's thread.
  void ProcessQtEvents();
  // Deletes the objects whose deferred deletion waits for an event loop:
  // without exec() Qt never does. Only for callers with nothing of theirs on
  // the stack.
  void DeleteDeferred();

 private:
  struct Interest {
    bool read = false;
    bool write = false;
    std::unique_ptr<ForeignLoop::Watch> readWatch;
    std::unique_ptr<ForeignLoop::Watch> writeWatch;
  };
  // The loop when it runs on this thread, else null.
  ForeignLoop* Loop() const;
  void SyncWatches(int fd, Interest& in);
  // A watch of the loop fired.
  void Activated(int fd, bool write);
  void PollFds(int timeoutMs);

  Ready ready_;
  std::map<int, Interest> fds_;
  std::unique_ptr<ForeignLoop::Timer> timer_;
  int depth_ = 0;
};

}  // namespace corvil::platform
