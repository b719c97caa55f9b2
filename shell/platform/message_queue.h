// The message queue of one program, with the semantics the programs were
// written for: PostMessage never waits; SendMessage to a window of the same
// program calls its window procedure directly; SendMessage to another program
// waits for the reply and, while it waits, handles the messages sent to the
// waiting program; ReplyMessage releases the sender early. Programs are
// linked by a Unix-domain socket that a child inherits from the program that
// started it. One queue per thread; the program's main thread owns it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "shell/platform/event_wait.h"
#include "shell/platform/message_link.h"
#include "shell/platform/window_messages.h"

namespace corvil::platform {

class MessageQueue {
 public:
  // The program's queue. When the environment names a message socket
  // inherited from the program that started this one, the queue joins it;
  // otherwise this program is the root of its own family.
  MessageQueue();
  // A queue linked to its parent through `parentFd` (the other end of a
  // socket from OpenChildLink); used when the parent is another thread.
  explicit MessageQueue(int parentFd);
  ~MessageQueue();
  MessageQueue(const MessageQueue&) = delete;
  MessageQueue& operator=(const MessageQueue&) = delete;

  // The queue of the calling thread, or null.
  static MessageQueue* Current();

  uint8_t program_id() const { return programId_; }
  // The handle-space owner of this program's parent, 0 when there is none.
  uint8_t parent_id() const { return parentId_; }

  // Windows: endpoints with a window procedure.
  Hwnd CreateWindow(WindowProc proc);
  bool DestroyWindow(Hwnd hwnd);  // sends WM_DESTROY first; local windows only
  bool IsWindow(Hwnd hwnd) const;
  LResult DefWindowProc(Hwnd hwnd, uint16_t message, uint16_t wParam, uint32_t lParam);

  bool PostMessage(Hwnd hwnd, uint16_t message, uint16_t wParam, uint32_t lParam);
  // Posts to a window of this program ahead of everything that waits: the
  // characters of a key come before the keys pressed after it.
  bool PostMessageAhead(Hwnd hwnd, uint16_t message, uint16_t wParam, uint32_t lParam);
  // 0 when the window does not exist or its program died before replying.
  LResult SendMessage(Hwnd hwnd, uint16_t message, uint16_t wParam, uint32_t lParam);
  // Inside the handling of a message sent by another program: gives the
  // sender its result now. False when there is no such sender to release.
  bool ReplyMessage(LResult result);
  bool InSendMessage() const;
  void PostQuitMessage(int exitCode);
  int exit_code() const { return exitCode_; }

  // Waits for the next message; false when it is WM_QUIT. Messages sent by
  // other programs are handled inside, and Qt events are processed. When the
  // parent program goes away a WM_NULL with no window arrives, so that a
  // loop waiting for the parent can notice.
  bool GetMessage(Message& msg);
  // As GetMessage without waiting; false when there is no message.
  bool PeekMessage(Message& msg, bool remove);
  LResult DispatchMessage(const Message& msg);
  // A posted message or the quit message waits; looks at neither the
  // descriptors nor the timers, so costs no system call.
  bool HasPostedMessage() const { return !posted_.empty() || quit_; }

  // WM_TIMER (wParam = id) to `hwnd` every `ms` milliseconds, delivered when
  // no posted message waits; at most one is pending per timer.
  bool SetTimer(Hwnd hwnd, uint16_t id, uint32_t ms);
  bool KillTimer(Hwnd hwnd, uint16_t id);

  // Posts `message` (wParam 0, lParam 0) to `hwnd` once, when `fd` becomes
  // readable (or hangs up); call again to be told the next time.
  bool NotifyReadable(int fd, Hwnd hwnd, uint16_t message);
  void CancelNotify(int fd);
  // The same for room to write on `fd` (or its hang-up); independent of a
  // readable notification on the same descriptor.
  bool NotifyWritable(int fd, Hwnd hwnd, uint16_t message);
  void CancelWriteNotify(int fd);

  // A new socket for a program about to be started: the returned end (close
  // on exec) is for the child, which learns its id and this program's
  // windows from the first frames. -1 when no id or socket is available.
  int OpenChildLink(uint8_t* childId = nullptr);
  // Reaps `pid` once the link of program `childId` closes.
  void WatchChildProcess(uint8_t childId, pid_t pid);
  // The exit status of a reaped child (as waitpid reports it).
  std::optional<int> ChildExitStatus(pid_t pid);

 private:
  struct Window {
    std::shared_ptr<WindowProc> proc;
  };
  struct Timer {
    Hwnd hwnd;
    uint16_t id;
    uint32_t period;
    uint64_t due;
  };
  struct InboundSend {
    uint8_t peer;
    LinkFrame frame;
  };
  struct PendingSend {
    uint8_t peer;
    bool done = false;
    LResult result = 0;
  };
  struct SendContext {
    uint8_t peer;  // 0: a call from this program
    uint32_t seq;
    bool replied;
  };

  void Attach(int parentFd);
  std::shared_ptr<MessageLink> LinkFor(Hwnd hwnd) const;
  std::shared_ptr<MessageLink> LinkByFd(int fd) const;
  void Broadcast(const LinkFrame& f);
  void Ready(int fd, bool readable, bool writable);
  void HandleFrame(MessageLink& link, const LinkFrame& f);
  void LinkDied(std::shared_ptr<MessageLink> link);
  void UpdateWriteInterest(MessageLink& link);
  void DispatchInboundSends();
  void Pump();
  bool TakeMessage(Message& msg, bool remove);
  int MsUntilTimer() const;
  void ReapChildren();
  void WatchNotified(int fd);
  LResult CallProc(Hwnd hwnd, uint16_t message, uint16_t wParam, uint32_t lParam);

  uint8_t programId_ = 1;
  uint8_t parentId_ = 0;
  std::map<uint8_t, Window> windows_;  // by low byte of the handle
  uint8_t nextWindow_ = 1;
  std::set<Hwnd> remoteWindows_;
  std::map<uint8_t, std::shared_ptr<MessageLink>> links_;  // by peer program id
  uint8_t nextChild_ = 2;
  std::deque<Message> posted_;
  std::vector<Timer> timers_;
  std::map<int, Message> notifies_;       // by descriptor: readable
  std::map<int, Message> writeNotifies_;  // by descriptor: writable
  std::deque<InboundSend> inbound_;
  std::map<uint32_t, PendingSend> pending_;
  std::vector<SendContext> contexts_;
  uint32_t nextSeq_ = 1;
  bool quit_ = false;
  int exitCode_ = 0;
  uint64_t lastQtPass_ = 0;
  std::map<uint8_t, pid_t> childPids_;
  struct Unreaped {
    pid_t pid;
    uint64_t lookUntil;  // until then the loop wakes to reap it; later it is only looked at
  };
  std::vector<Unreaped> unreaped_;
  std::map<pid_t, int> exitStatus_;
  EventWait wait_;
};

// The calls of the programs, on the queue of the calling thread.
bool PostMessage(Hwnd hwnd, uint16_t message, uint16_t wParam, uint32_t lParam);
LResult SendMessage(Hwnd hwnd, uint16_t message, uint16_t wParam, uint32_t lParam);
bool ReplyMessage(LResult result);
bool IsWindow(Hwnd hwnd);
void PostQuitMessage(int exitCode);
bool GetMessage(Message& msg);
bool PeekMessage(Message& msg, bool remove);
LResult DispatchMessage(const Message& msg);

}  // namespace corvil::platform
