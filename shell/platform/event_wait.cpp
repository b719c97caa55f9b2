#include "shell/platform/event_wait.h"

#include <errno.h>
#include <poll.h>

namespace corvil::platform {

namespace {
ForeignLoop* g_loop = nullptr;
}  // namespace

void SetForeignLoop(ForeignLoop* loop) { g_loop = loop; }
ForeignLoop* CurrentForeignLoop() { return g_loop; }

EventWait::EventWait(Ready ready) : ready_(std::move(ready)) {}

EventWait::~EventWait() = default;

ForeignLoop* EventWait::Loop() const {
  return g_loop != nullptr && g_loop->OnLoopThread() ? g_loop : nullptr;
}

// The loop's watches of a descriptor are made once and then only switched
// on and off: a port watched again after each notification would otherwise
// cost the loop a watch made and dropped for every piece of data.
void EventWait::SyncWatches(int fd, Interest& in) {
  ForeignLoop* loop = Loop();
  if (loop == nullptr) return;
  auto make = [this, loop, fd](bool write) {
    return loop->WatchFd(fd, write, [this, fd, write]() { Activated(fd, write); });
  };
  if (in.read && in.readWatch == nullptr) in.readWatch = make(false);
  if (in.readWatch != nullptr && in.readWatch->Enabled() != in.read)
    in.readWatch->SetEnabled(in.read);
  if (in.write && in.writeWatch == nullptr) in.writeWatch = make(true);
  if (in.writeWatch != nullptr && in.writeWatch->Enabled() != in.write)
    in.writeWatch->SetEnabled(in.write);
}

void EventWait::Activated(int fd, bool write) {
  auto it = fds_.find(fd);
  if (it == fds_.end()) return;
  Interest& in = it->second;
  if (!(write ? in.write : in.read)) {
    // Left on by Unwatch: off now that it fired for nothing.
    ForeignLoop::Watch* w = write ? in.writeWatch.get() : in.readWatch.get();
    if (w != nullptr) w->SetEnabled(false);
    return;
  }
  ++depth_;
  ready_(fd, !write, write);
  --depth_;
}

void EventWait::Watch(int fd, bool read, bool write) {
  if (fd < 0) return;
  Interest& in = fds_[fd];
  in.read = read;
  in.write = write;
  SyncWatches(fd, in);
}

// The loop's watches stay as they are until the next wait through the loop
// (or until they fire): a descriptor is usually watched again before then.
void EventWait::Unwatch(int fd) {
  auto it = fds_.find(fd);
  if (it == fds_.end()) return;
  it->second.read = it->second.write = false;
  if (it->second.readWatch == nullptr && it->second.writeWatch == nullptr) fds_.erase(it);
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

void EventWait::Poll() { PollFds(0); }

void EventWait::Wait(int timeoutMs, bool withQt) {
  ForeignLoop* loop = withQt ? Loop() : nullptr;
  if (loop == nullptr) {
    PollFds(timeoutMs);
    return;
  }
  for (auto& [fd, in] : fds_) SyncWatches(fd, in);
  if (timeoutMs == 0) {
    ProcessQtEvents();
    return;
  }
  if (timeoutMs > 0) {
    if (timer_ == nullptr) timer_ = loop->MakeTimer();
    timer_->Start(timeoutMs);
  }
  ++depth_;
  loop->ProcessEvents(true);
  --depth_;
  if (timer_ != nullptr) timer_->Stop();
}

void EventWait::ProcessQtEvents() {
  ForeignLoop* loop = Loop();
  if (loop == nullptr) return;
  ++depth_;
  loop->ProcessEvents(false);
  --depth_;
}

void EventWait::DeleteDeferred() {
  ForeignLoop* loop = Loop();
  if (depth_ != 0 || loop == nullptr) return;
  loop->DeleteDeferred();
}

}  // namespace corvil::platform
