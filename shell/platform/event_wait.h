// Waiting for file descriptors together with the Qt event loop. When a Qt
// application runs on the calling thread, waits go through Qt's dispatcher,
// so windows keep painting and Qt timers keep firing while a program waits
// for a message; otherwise they are a plain poll().
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QObject;
class QSocketNotifier;
class QTimer;

namespace corvil::platform {

class EventWait {
 public:
  using Ready = std::function<void(int fd, bool readable, bool writable)>;

  explicit EventWait(Ready ready);
  ~EventWait();
  EventWait(const EventWait&) = delete;
  EventWait& operator=(const EventWait&) = delete;

  // The descriptors of interest; `ready` is called for each one that is ready
  // (hang-up and errors count as readable), also from inside a Qt event loop
  // that another part of the program runs.
  void Watch(int fd, bool read, bool write);
  void Unwatch(int fd);

  // Calls `ready` for what is ready now, without waiting.
  void Poll();
  // Waits up to `timeoutMs` (-1: no limit) for a descriptor or, with `withQt`
  // on a Qt thread, for any Qt event, which is then processed.
  void Wait(int timeoutMs, bool withQt);
  // Processes pending Qt events without waiting; nothing off a Qt thread.
  void ProcessQtEvents();
  // Deletes the objects whose deleteLater() waits for an event loop: without
  // exec() Qt never does. Only for callers with nothing of theirs on the stack.
  void DeleteDeferred();

 private:
  struct Interest {
    bool read = false;
    bool write = false;
    QSocketNotifier* readNotifier = nullptr;
    QSocketNotifier* writeNotifier = nullptr;
  };
  bool OnQtThread() const;
  void SyncNotifiers(int fd, Interest& in);
  void Bury(QSocketNotifier* n);
  void EmptyGraveyard();
  void PollFds(int timeoutMs);

  Ready ready_;
  std::map<int, Interest> fds_;
  std::vector<QSocketNotifier*> graveyard_;
  QTimer* timer_ = nullptr;
  int depth_ = 0;
};

}  // namespace corvil::platform
