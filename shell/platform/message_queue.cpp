#include "shell/platform/message_queue.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "shell/platform/clock.h"

namespace corvil::platform {
namespace {

thread_local MessageQueue* tCurrent = nullptr;

// The environment variable that tells a started program which inherited
// descriptor is its message socket.
constexpr const char* kLinkVariable = "CORVIL_LINK";
constexpr int kHelloTimeoutMs = 5000;
constexpr size_t kMaxPosted = 1u << 16;
constexpr uint64_t kReapWakeMs = 5000;

uint8_t ProgramOf(Hwnd h) { return static_cast<uint8_t>(h >> 8); }
uint8_t IndexOf(Hwnd h) { return static_cast<uint8_t>(h & 0xFF); }

}  // namespace

MessageQueue::MessageQueue() : wait_([this](int fd, bool r, bool w) { Ready(fd, r, w); }) {
  if (tCurrent == nullptr) tCurrent = this;
  const char* text = getenv(kLinkVariable);
  if (text == nullptr) return;
  const std::string value = text;
  unsetenv(kLinkVariable);  // not for the programs this one starts
  char* end = nullptr;
  const long fd = strtol(value.c_str(), &end, 10);
  struct stat st {};
  if (end == value.c_str() || *end != '\0' || fd < 3 || fd > 65535 ||
      fstat(static_cast<int>(fd), &st) != 0 || !S_ISSOCK(st.st_mode))
    return;
  Attach(static_cast<int>(fd));
}

MessageQueue::MessageQueue(int parentFd)
    : wait_([this](int fd, bool r, bool w) { Ready(fd, r, w); }) {
  if (tCurrent == nullptr) tCurrent = this;
  Attach(parentFd);
}

MessageQueue::~MessageQueue() {
  for (auto& [peer, link] : links_) wait_.Unwatch(link->fd());
  for (auto& [fd, m] : notifies_) wait_.Unwatch(fd);
  for (auto& [fd, m] : writeNotifies_) wait_.Unwatch(fd);
  links_.clear();
  if (tCurrent == this) tCurrent = nullptr;
}

MessageQueue* MessageQueue::Current() { return tCurrent; }

// The parent wrote Hello and its windows before the child started, so they
// are already in the socket; a bounded wait covers a slow parent thread.
void MessageQueue::Attach(int parentFd) {
  fcntl(parentFd, F_SETFD, FD_CLOEXEC);
  auto link = std::make_shared<MessageLink>(parentFd, 0);
  std::deque<LinkFrame> frames;
  const uint64_t deadline = MonotonicMs() + kHelloTimeoutMs;
  while (link->alive() && frames.empty()) {
    link->Read(frames);
    if (!frames.empty() || !link->alive()) break;
    const uint64_t now = MonotonicMs();
    if (now >= deadline) break;
    pollfd p{parentFd, POLLIN, 0};
    poll(&p, 1, static_cast<int>(deadline - now));
  }
  if (frames.empty() || frames.front().kind != FrameKind::Hello ||
      frames.front().message != kLinkVersion || frames.front().wParam == 0 ||
      frames.front().wParam > 255 || frames.front().lParam < 2 || frames.front().lParam > 255 ||
      frames.front().wParam == frames.front().lParam)
    return;  // the link closes with `link`; this program stays on its own
  parentId_ = static_cast<uint8_t>(frames.front().wParam);
  programId_ = static_cast<uint8_t>(frames.front().lParam);
  frames.pop_front();
  link->set_peer(parentId_);
  links_[parentId_] = link;
  wait_.Watch(parentFd, true, link->WantsWrite());
  for (const LinkFrame& f : frames) HandleFrame(*link, f);
  if (!link->alive()) LinkDied(link);
}

std::shared_ptr<MessageLink> MessageQueue::LinkFor(Hwnd hwnd) const {
  auto it = links_.find(ProgramOf(hwnd));
  if (it == links_.end() || !it->second->alive()) return nullptr;
  return it->second;
}

std::shared_ptr<MessageLink> MessageQueue::LinkByFd(int fd) const {
  for (const auto& [peer, link] : links_)
    if (link->fd() == fd) return link;
  return nullptr;
}

void MessageQueue::UpdateWriteInterest(MessageLink& link) {
  if (link.alive()) wait_.Watch(link.fd(), true, link.WantsWrite());
}

void MessageQueue::Broadcast(const LinkFrame& f) {
  for (auto& [peer, link] : links_) {
    link->Queue(f);
    UpdateWriteInterest(*link);
  }
}

Hwnd MessageQueue::CreateWindow(WindowProc proc) {
  if (!proc) return 0;
  for (int tries = 0; tries < 255; ++tries) {
    const uint8_t index = nextWindow_;
    nextWindow_ = static_cast<uint8_t>(nextWindow_ == 255 ? 1 : nextWindow_ + 1);
    if (windows_.count(index) != 0) continue;
    windows_[index] = Window{std::make_shared<WindowProc>(std::move(proc))};
    const Hwnd hwnd = static_cast<Hwnd>((programId_ << 8) | index);
    LinkFrame f;
    f.kind = FrameKind::WindowOpen;
    f.hwnd = hwnd;
    Broadcast(f);
    return hwnd;
  }
  return 0;
}

bool MessageQueue::DestroyWindow(Hwnd hwnd) {
  if (ProgramOf(hwnd) != programId_ || windows_.count(IndexOf(hwnd)) == 0) return false;
  CallProc(hwnd, wm::Destroy, 0, 0);
  windows_.erase(IndexOf(hwnd));
  std::erase_if(timers_, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
  std::vector<int> unwatched;
  for (auto* map : {&notifies_, &writeNotifies_})
    for (auto it = map->begin(); it != map->end();) {
      if (it->second.hwnd == hwnd) {
        unwatched.push_back(it->first);
        it = map->erase(it);
      } else {
        ++it;
      }
    }
  for (int fd : unwatched) WatchNotified(fd);
  LinkFrame f;
  f.kind = FrameKind::WindowClosed;
  f.hwnd = hwnd;
  Broadcast(f);
  return true;
}

bool MessageQueue::IsWindow(Hwnd hwnd) const {
  if (hwnd == 0) return false;
  if (ProgramOf(hwnd) == programId_) return windows_.count(IndexOf(hwnd)) != 0;
  return remoteWindows_.count(hwnd) != 0 && LinkFor(hwnd) != nullptr;
}

LResult MessageQueue::DefWindowProc(Hwnd hwnd, uint16_t message, uint16_t, uint32_t) {
  if (message == wm::Close) DestroyWindow(hwnd);
  return 0;
}

LResult MessageQueue::CallProc(Hwnd hwnd, uint16_t message, uint16_t wParam, uint32_t lParam) {
  auto it = windows_.find(IndexOf(hwnd));
  if (ProgramOf(hwnd) != programId_ || it == windows_.end()) return 0;
  // A copy: the procedure may destroy its own window.
  std::shared_ptr<WindowProc> proc = it->second.proc;
  return (*proc)(hwnd, message, wParam, lParam);
}

bool MessageQueue::PostMessage(Hwnd hwnd, uint16_t message, uint16_t wParam, uint32_t lParam) {
  if (hwnd == 0 || ProgramOf(hwnd) == programId_) {
    if (hwnd != 0 && windows_.count(IndexOf(hwnd)) == 0) return false;
    if (posted_.size() >= kMaxPosted) return false;
    posted_.push_back(Message{hwnd, message, wParam, lParam, TickCount()});
    return true;
  }
  if (!IsWindow(hwnd)) return false;
  auto link = LinkFor(hwnd);
  LinkFrame f;
  f.kind = FrameKind::Post;
  f.hwnd = hwnd;
  f.message = message;
  f.wParam = wParam;
  f.lParam = lParam;
  const bool queued = link->Queue(f);
  UpdateWriteInterest(*link);
  return queued;
}

bool MessageQueue::PostMessageAhead(Hwnd hwnd, uint16_t message, uint16_t wParam, uint32_t lParam) {
  if (ProgramOf(hwnd) != programId_ || windows_.count(IndexOf(hwnd)) == 0) return false;
  if (posted_.size() >= kMaxPosted) return false;
  posted_.push_front(Message{hwnd, message, wParam, lParam, TickCount()});
  return true;
}

LResult MessageQueue::SendMessage(Hwnd hwnd, uint16_t message, uint16_t wParam, uint32_t lParam) {
  if (ProgramOf(hwnd) == programId_) {
    if (windows_.count(IndexOf(hwnd)) == 0) return 0;
    contexts_.push_back(SendContext{0, 0, false});
    const LResult r = CallProc(hwnd, message, wParam, lParam);
    contexts_.pop_back();
    return r;
  }
  if (!IsWindow(hwnd)) return 0;
  auto link = LinkFor(hwnd);
  const uint32_t seq = nextSeq_++;
  LinkFrame f;
  f.kind = FrameKind::Send;
  f.hwnd = hwnd;
  f.message = message;
  f.wParam = wParam;
  f.lParam = lParam;
  f.seq = seq;
  if (!link->Queue(f)) return 0;
  UpdateWriteInterest(*link);
  pending_[seq] = PendingSend{link->peer()};
  // Only messages sent to this program are handled meanwhile; posted ones
  // and input wait, as they did on the original platform.
  while (!pending_[seq].done) wait_.Wait(-1, false);
  const LResult r = pending_[seq].result;
  pending_.erase(seq);
  return r;
}

bool MessageQueue::ReplyMessage(LResult result) {
  if (contexts_.empty()) return false;
  SendContext& c = contexts_.back();
  if (c.peer == 0 || c.replied) return false;
  c.replied = true;
  auto it = links_.find(c.peer);
  if (it == links_.end() || !it->second->alive()) return false;
  LinkFrame f;
  f.kind = FrameKind::Reply;
  f.flag = 1;
  f.lParam = static_cast<uint32_t>(result);
  f.seq = c.seq;
  const bool queued = it->second->Queue(f);
  UpdateWriteInterest(*it->second);
  return queued;
}

bool MessageQueue::InSendMessage() const {
  return !contexts_.empty() && contexts_.back().peer != 0;
}

void MessageQueue::PostQuitMessage(int exitCode) {
  quit_ = true;
  exitCode_ = exitCode;
}

void MessageQueue::Ready(int fd, bool readable, bool writable) {
  if (auto link = LinkByFd(fd)) {
    if (writable) link->Flush();
    if (readable) {
      std::deque<LinkFrame> frames;
      link->Read(frames);
      for (const LinkFrame& f : frames) HandleFrame(*link, f);
    }
    if (link->alive())
      UpdateWriteInterest(*link);
    else
      LinkDied(link);
    DispatchInboundSends();
    return;
  }
  // Each notification is spent when it is posted.
  for (auto* map : {readable ? &notifies_ : nullptr, writable ? &writeNotifies_ : nullptr}) {
    if (map == nullptr) continue;
    auto it = map->find(fd);
    if (it == map->end()) continue;
    Message m = it->second;
    map->erase(it);
    m.time = TickCount();
    if (IsWindow(m.hwnd) && posted_.size() < kMaxPosted) posted_.push_back(m);
  }
  WatchNotified(fd);
}

void MessageQueue::WatchNotified(int fd) {
  const bool read = notifies_.count(fd) != 0, write = writeNotifies_.count(fd) != 0;
  if (read || write)
    wait_.Watch(fd, read, write);
  else
    wait_.Unwatch(fd);
}

void MessageQueue::HandleFrame(MessageLink& link, const LinkFrame& f) {
  switch (f.kind) {
    case FrameKind::Hello:
      break;  // only the first frame of a child's link, read by Attach
    case FrameKind::WindowOpen:
      if (ProgramOf(f.hwnd) == link.peer()) remoteWindows_.insert(f.hwnd);
      break;
    case FrameKind::WindowClosed:
      if (ProgramOf(f.hwnd) == link.peer()) remoteWindows_.erase(f.hwnd);
      break;
    case FrameKind::Post:
      if (ProgramOf(f.hwnd) == programId_ && windows_.count(IndexOf(f.hwnd)) != 0 &&
          posted_.size() < kMaxPosted)
        posted_.push_back(Message{f.hwnd, f.message, f.wParam, f.lParam, TickCount()});
      break;
    case FrameKind::Send:
      inbound_.push_back(InboundSend{link.peer(), f});
      break;
    case FrameKind::Reply: {
      auto it = pending_.find(f.seq);
      if (it != pending_.end() && it->second.peer == link.peer() && !it->second.done) {
        it->second.done = true;
        it->second.result = f.flag != 0 ? static_cast<LResult>(f.lParam) : 0;
      }
      break;
    }
  }
}

void MessageQueue::LinkDied(std::shared_ptr<MessageLink> link) {
  const uint8_t peer = link->peer();
  wait_.Unwatch(link->fd());
  std::erase_if(remoteWindows_, [peer](Hwnd h) { return ProgramOf(h) == peer; });
  for (auto& [seq, p] : pending_)
    if (p.peer == peer && !p.done) {
      p.done = true;
      p.result = 0;
    }
  std::erase_if(inbound_, [peer](const InboundSend& s) { return s.peer == peer; });
  auto it = links_.find(peer);
  if (it != links_.end() && it->second == link) links_.erase(it);
  // A program waiting for its parent's messages would otherwise wait for
  // ever: a message with no window makes its loop look again.
  if (peer == parentId_ && posted_.size() < kMaxPosted)
    posted_.push_back(Message{0, wm::Null, 0, 0, TickCount()});
  auto child = childPids_.find(peer);
  if (child != childPids_.end()) {
    unreaped_.push_back(Unreaped{child->second, MonotonicMs() + kReapWakeMs});
    childPids_.erase(child);
    ReapChildren();
  }
}

void MessageQueue::DispatchInboundSends() {
  while (!inbound_.empty()) {
    const InboundSend s = inbound_.front();
    inbound_.pop_front();
    const bool delivered =
        ProgramOf(s.frame.hwnd) == programId_ && windows_.count(IndexOf(s.frame.hwnd)) != 0;
    contexts_.push_back(SendContext{s.peer, s.frame.seq, false});
    LResult r = 0;
    if (delivered) r = CallProc(s.frame.hwnd, s.frame.message, s.frame.wParam, s.frame.lParam);
    const SendContext c = contexts_.back();
    contexts_.pop_back();
    if (c.replied) continue;
    auto it = links_.find(s.peer);
    if (it == links_.end() || !it->second->alive()) continue;
    LinkFrame f;
    f.kind = FrameKind::Reply;
    f.flag = delivered ? 1 : 0;
    f.lParam = static_cast<uint32_t>(r);
    f.seq = s.frame.seq;
    it->second->Queue(f);
    UpdateWriteInterest(*it->second);
  }
}

void MessageQueue::Pump() {
  wait_.Poll();
  DispatchInboundSends();
  const uint64_t now = MonotonicMs();
  if (now != lastQtPass_) {  // at most one pass per millisecond under a flood of posts
    lastQtPass_ = now;
    wait_.ProcessQtEvents();
    if (contexts_.empty()) wait_.DeleteDeferred();  // the main loop, not a nested wait
  }
}

bool MessageQueue::TakeMessage(Message& msg, bool remove) {
  if (!posted_.empty()) {
    msg = posted_.front();
    if (remove) posted_.pop_front();
    return true;
  }
  if (quit_) {
    msg = Message{0, wm::Quit, static_cast<uint16_t>(exitCode_), 0, TickCount()};
    if (remove) quit_ = false;
    return true;
  }
  const uint64_t now = MonotonicMs();
  Timer* best = nullptr;
  for (Timer& t : timers_)
    if (t.due <= now && (best == nullptr || t.due < best->due)) best = &t;
  if (best == nullptr) return false;
  msg = Message{best->hwnd, wm::Timer, best->id, 0, static_cast<uint32_t>(now)};
  if (remove) best->due = now + best->period;
  return true;
}

int MessageQueue::MsUntilTimer() const {
  int64_t best = -1;
  const uint64_t now = MonotonicMs();
  for (const Timer& t : timers_) {
    const int64_t left = t.due > now ? static_cast<int64_t>(t.due - now) : 0;
    if (best < 0 || left < best) best = left;
  }
  // A child that closed its link exits at once; look again soon.
  for (const Unreaped& u : unreaped_)
    if (u.lookUntil > now && (best < 0 || best > 20)) best = 20;
  return static_cast<int>(best);
}

bool MessageQueue::GetMessage(Message& msg) {
  for (;;) {
    Pump();
    if (TakeMessage(msg, true)) return msg.message != wm::Quit;
    ReapChildren();
    wait_.Wait(MsUntilTimer(), true);
  }
}

bool MessageQueue::PeekMessage(Message& msg, bool remove) {
  Pump();
  return TakeMessage(msg, remove);
}

LResult MessageQueue::DispatchMessage(const Message& msg) {
  if (msg.hwnd == 0 || msg.message == wm::Quit) return 0;
  contexts_.push_back(SendContext{0, 0, false});
  const LResult r = CallProc(msg.hwnd, msg.message, msg.wParam, msg.lParam);
  contexts_.pop_back();
  return r;
}

bool MessageQueue::SetTimer(Hwnd hwnd, uint16_t id, uint32_t ms) {
  if (ProgramOf(hwnd) != programId_ || windows_.count(IndexOf(hwnd)) == 0 || ms == 0) return false;
  KillTimer(hwnd, id);
  timers_.push_back(Timer{hwnd, id, ms, MonotonicMs() + ms});
  return true;
}

bool MessageQueue::KillTimer(Hwnd hwnd, uint16_t id) {
  return std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }) > 0;
}

bool MessageQueue::NotifyReadable(int fd, Hwnd hwnd, uint16_t message) {
  if (fd < 0 || ProgramOf(hwnd) != programId_ || windows_.count(IndexOf(hwnd)) == 0) return false;
  if (LinkByFd(fd) != nullptr) return false;
  notifies_[fd] = Message{hwnd, message, 0, 0, 0};
  WatchNotified(fd);
  return true;
}

void MessageQueue::CancelNotify(int fd) {
  if (notifies_.erase(fd) != 0) WatchNotified(fd);
}

bool MessageQueue::NotifyWritable(int fd, Hwnd hwnd, uint16_t message) {
  if (fd < 0 || ProgramOf(hwnd) != programId_ || windows_.count(IndexOf(hwnd)) == 0) return false;
  if (LinkByFd(fd) != nullptr) return false;
  writeNotifies_[fd] = Message{hwnd, message, 0, 0, 0};
  WatchNotified(fd);
  return true;
}

void MessageQueue::CancelWriteNotify(int fd) {
  if (writeNotifies_.erase(fd) != 0) WatchNotified(fd);
}

int MessageQueue::OpenChildLink(uint8_t* childId) {
  if (parentId_ != 0) return -1;  // handle ids are given out by the root program only
  uint8_t id = 0;
  for (int tries = 0; tries < 254 && id == 0; ++tries) {
    const uint8_t candidate = nextChild_;
    nextChild_ = static_cast<uint8_t>(nextChild_ >= 255 ? 2 : nextChild_ + 1);
    if (candidate != programId_ && links_.count(candidate) == 0 && childPids_.count(candidate) == 0)
      id = candidate;
  }
  if (id == 0) return -1;
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return -1;
  auto link = std::make_shared<MessageLink>(fds[0], id);
  LinkFrame hello;
  hello.kind = FrameKind::Hello;
  hello.message = kLinkVersion;
  hello.wParam = programId_;
  hello.lParam = id;
  link->Queue(hello);
  for (const auto& [index, w] : windows_) {
    LinkFrame f;
    f.kind = FrameKind::WindowOpen;
    f.hwnd = static_cast<Hwnd>((programId_ << 8) | index);
    link->Queue(f);
  }
  if (!link->alive()) {
    close(fds[1]);
    return -1;
  }
  links_[id] = link;
  UpdateWriteInterest(*link);
  if (childId != nullptr) *childId = id;
  return fds[1];
}

void MessageQueue::WatchChildProcess(uint8_t childId, pid_t pid) {
  if (links_.count(childId) != 0) {
    childPids_[childId] = pid;
  } else {
    unreaped_.push_back(Unreaped{pid, 0});  // no link: reaped when the loop passes by
    ReapChildren();
  }
}

void MessageQueue::ReapChildren() {
  std::erase_if(unreaped_, [this](const Unreaped& u) {
    int status = 0;
    const pid_t r = waitpid(u.pid, &status, WNOHANG);
    if (r == u.pid) exitStatus_[u.pid] = status;
    return r == u.pid || (r < 0 && errno == ECHILD);
  });
}

std::optional<int> MessageQueue::ChildExitStatus(pid_t pid) {
  ReapChildren();
  auto it = exitStatus_.find(pid);
  if (it == exitStatus_.end()) return std::nullopt;
  return it->second;
}

bool PostMessage(Hwnd hwnd, uint16_t message, uint16_t wParam, uint32_t lParam) {
  MessageQueue* q = MessageQueue::Current();
  return q != nullptr && q->PostMessage(hwnd, message, wParam, lParam);
}

LResult SendMessage(Hwnd hwnd, uint16_t message, uint16_t wParam, uint32_t lParam) {
  MessageQueue* q = MessageQueue::Current();
  return q != nullptr ? q->SendMessage(hwnd, message, wParam, lParam) : 0;
}

bool ReplyMessage(LResult result) {
  MessageQueue* q = MessageQueue::Current();
  return q != nullptr && q->ReplyMessage(result);
}

bool IsWindow(Hwnd hwnd) {
  MessageQueue* q = MessageQueue::Current();
  return q != nullptr && q->IsWindow(hwnd);
}

void PostQuitMessage(int exitCode) {
  if (MessageQueue* q = MessageQueue::Current()) q->PostQuitMessage(exitCode);
}

bool GetMessage(Message& msg) {
  MessageQueue* q = MessageQueue::Current();
  if (q == nullptr) {
    msg = Message{0, wm::Quit, 0, 0, 0};
    return false;
  }
  return q->GetMessage(msg);
}

bool PeekMessage(Message& msg, bool remove) {
  MessageQueue* q = MessageQueue::Current();
  return q != nullptr && q->PeekMessage(msg, remove);
}

LResult DispatchMessage(const Message& msg) {
  MessageQueue* q = MessageQueue::Current();
  return q != nullptr ? q->DispatchMessage(msg) : 0;
}

}  // namespace corvil::platform
