// Replay of a capture file: its bytes go to the decoder one per step, as if
// they came from the line, page by page. The replay stops at the end of each
// page until the user asks for another page or stops it.
#pragma once

#include <cstdint>
#include <filesystem>

#include "automation/byte_reader.h"
#include "automation/page_index.h"

namespace corvil::automation {

class PageHost;

// The replay window's scroll-bar actions.
enum class ReplayScroll {
  LineLeft,
  LineRight,
  PageLeft,
  PageRight,
  ThumbPosition,
  ToStart,
  ToEnd,
  ThumbTrack,
  EndScroll
};

// What the program's NextByte gets during a replay.
struct ReplayByte {
  int value;        // 0-255, or -1 at the end of the file (or without a replay)
  bool messageDue;  // every 128th byte: handle one pending window message
};

class Replay {
 public:
  explicit Replay(PageHost& host) : host_(host) {}
  Replay(const Replay&) = delete;
  Replay& operator=(const Replay&) = delete;

  // Resets the page, scans the file and posts the first step. Failures show
  // their message; a file without a page is closed without one. True when
  // the replay runs.
  bool Start(const std::filesystem::path& file);
  // Ends a running replay at once, without the deferred close (a new replay
  // replaces it).
  void End();
  // At program exit: closes the file, nothing else.
  void CloseQuietly();
  bool Running() const { return reader_.IsOpen(); }

  // One replay step, for a message posted through PageHost::PostReplayStep
  // with `token`. Other received-data messages during a replay (the main
  // loop's, a stale one from an earlier replay) are ignored: run as steps,
  // each would start a second chain of steps.
  void Step(uint32_t token);
  // A step is posted: the replay goes on as soon as the loop comes to it.
  bool StepPosted() const { return pendingToken_ != 0; }
  // The photo worker has finished: the replay goes on.
  void PhotoDone();
  // NextByte's replay path.
  ReplayByte NextByte();

  // The replay window: cmd::ReplayPrevious, cmd::ReplayNext, cmd::Cancel.
  void Command(int id);
  // `position` is the thumb position (1 to pages) for ThumbPosition.
  void Scroll(ReplayScroll action, int position = 0);
  // The command that a function key sends to the replay window, or 0.
  static int CommandForKey(int key);

  int pages() const { return index_.pages(); }
  int current() const { return current_; }
  int requested() const { return requested_; }
  const PageIndex& index() const { return index_; }

 private:
  void Request(int page);
  void PostStep();
  void Finish(bool quitHandling);
  void Forget();
  // Plays the step's byte; false when the replay changed meanwhile.
  bool Play(int c, uint64_t session);
  // After a page end: pages whose end the decoder has already read past
  // (it pulls the bytes of a sequence itself) count as played.
  void CatchUp(int64_t position);
  int SeekToRequest();

  PageHost& host_;
  ByteReader reader_;
  PageIndex index_;
  int current_ = 0;
  int requested_ = -1;
  bool pageEnd_ = false;
  uint64_t bytesRead_ = 0;
  uint64_t session_ = 0;       // changes when a replay starts or ends
  uint64_t activeStep_ = 0;    // the session whose step is running, or 0
  uint32_t pendingToken_ = 0;  // the step posted and not yet run, or 0
  uint32_t lastToken_ = 0;
};

}  // namespace corvil::automation
