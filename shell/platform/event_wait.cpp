#include "shell/platform/event_wait.h"

#include <errno.h>
#include <poll.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

namespace corvil::platform {

EventWait::EventWait(Ready ready) : ready_(std::move(ready)) {}

EventWait::~EventWait() {
  for (auto& [fd, in] : fds_) {
    delete in.readNotifier;
    delete in.writeNotifier;
  }
  for (QSocketNotifier* n : graveyard_) delete n;
  delete timer_;
}

bool EventWait::OnQtThread() const {
  QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread() &&
         QAbstractEventDispatcher::instance() != nullptr;
}

// A notifier is deleted only when no Qt dispatch of ours is on the stack: the
// dispatcher may be walking its list of notifiers.
void EventWait::Bury(QSocketNotifier* n) {
  if (n == nullptr) return;
  n->setEnabled(false);
  graveyard_.push_back(n);
}

void EventWait::EmptyGraveyard() {
  if (depth_ != 0) return;
  for (QSocketNotifier* n : graveyard_) delete n;
  graveyard_.clear();
}

void EventWait::SyncNotifiers(int fd, Interest& in) {
  if (!OnQtThread()) return;
  auto make = [this, fd](QSocketNotifier::Type type) {
    auto* n = new QSocketNotifier(static_cast<qintptr>(fd), type);
    QObject::connect(n, &QSocketNotifier::activated, [this, fd, type]() {
      ++depth_;
      ready_(fd, type == QSocketNotifier::Read, type == QSocketNotifier::Write);
      --depth_;
    });
    return n;
  };
  // Made once per descriptor and kind, then only switched on and off.
  if (in.read && in.readNotifier == nullptr) in.readNotifier = make(QSocketNotifier::Read);
  if (in.readNotifier != nullptr && in.readNotifier->isEnabled() != in.read)
    in.readNotifier->setEnabled(in.read);
  if (in.write && in.writeNotifier == nullptr) in.writeNotifier = make(QSocketNotifier::Write);
  if (in.writeNotifier != nullptr && in.writeNotifier->isEnabled() != in.write)
    in.writeNotifier->setEnabled(in.write);
}

void EventWait::Watch(int fd, bool read, bool write) {
  if (fd < 0) return;
  Interest& in = fds_[fd];
  in.read = read;
  in.write = write;
  SyncNotifiers(fd, in);
}

void EventWait::Unwatch(int fd) {
  auto it = fds_.find(fd);
  if (it == fds_.end()) return;
  Bury(it->second.readNotifier);
  Bury(it->second.writeNotifier);
  fds_.erase(it);
}

void EventWait::PollFds(int timeoutMs) {
  std::vector<pollfd> pfds;
  pfds.reserve(fds_.size());
  for (const auto& [fd, in] : fds_) {
    short events = 0;
    if (in.read) events |= POLLIN;
    if (in.write) events |= POLLOUT;
    if (events != 0) pfds.push_back(pollfd{fd, events, 0});
  }
  const int n = poll(pfds.data(), pfds.size(), timeoutMs);
  if (n <= 0) return;
  ++depth_;
  for (const pollfd& p : pfds) {
    if (p.revents == 0) continue;
    // The callback may have changed the interests of the descriptors after it.
    auto it = fds_.find(p.fd);
    if (it == fds_.end()) continue;
    const bool readable = it->second.read && (p.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL));
    // A descriptor closed under its watch is reported once either way.
    const bool writable =
        it->second.write && (p.revents & (POLLOUT | POLLERR | POLLHUP | POLLNVAL));
    if (readable || writable) ready_(p.fd, readable, writable);
  }
  --depth_;
}

void EventWait::Poll() {
  PollFds(0);
  EmptyGraveyard();
}

void EventWait::Wait(int timeoutMs, bool withQt) {
  if (!withQt || !OnQtThread()) {
    PollFds(timeoutMs);
    EmptyGraveyard();
    return;
  }
  for (auto& [fd, in] : fds_) SyncNotifiers(fd, in);
  if (timeoutMs == 0) {
    ProcessQtEvents();
    return;
  }
  if (timeoutMs > 0) {
    if (timer_ == nullptr) {
      timer_ = new QTimer;
      timer_->setSingleShot(true);
      timer_->setTimerType(Qt::PreciseTimer);
    }
    timer_->start(timeoutMs);
  }
  ++depth_;
  QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents |
                                                      QEventLoop::WaitForMoreEvents);
  --depth_;
  if (timer_ != nullptr) timer_->stop();
  EmptyGraveyard();
}

void EventWait::ProcessQtEvents() {
  if (!OnQtThread()) return;
  ++depth_;
  QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
  --depth_;
  EmptyGraveyard();
}

}  // namespace corvil::platform

namespace corvil::platform {

void EventWait::DeleteDeferred() {
  if (depth_ != 0 || !OnQtThread()) return;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace corvil::platform
