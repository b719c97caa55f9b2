#include "automation/replay.h"

#include <algorithm>
#include <new>

#include "automation/page_host.h"
#include "resources/ids.h"

namespace corvil::automation {
namespace {
constexpr int kPageEndWait = 2;          // tenths of a second
constexpr uint64_t kMessageEvery = 128;  // bytes read between two handled messages
constexpr int kScrollPage = 5;
constexpr int kBytesPerStep = 2048;  // at most, while no message waits
}  // namespace

bool Replay::Start(const std::filesystem::path& file) {
  if (Running()) End();
  if (!reader_.Open(file)) {
    host_.ShowError(str::CannotOpenFile, ErrorBox::Plain);
    return false;
  }
  current_ = 0;
  requested_ = -1;
  pageEnd_ = false;
  bytesRead_ = 0;
  host_.SetCancel(false);
  host_.SetBusyCursor(true);
  host_.ResetPage();
  try {
    index_ = ScanPages(reader_);
  } catch (const std::bad_alloc&) {
    host_.SetBusyCursor(false);
    Forget();
    host_.ShowError(str::OutOfMemory, ErrorBox::Plain);
    return false;
  }
  host_.SetBusyCursor(false);
  reader_.Seek(0);
  if (index_.offsets.back() <= 1) {  // no page: closed without a message
    Forget();
    return false;
  }
  ++session_;
  host_.OpenReplayWindow(pages());
  PostStep();
  host_.GreyBusyCommands();
  return true;
}

void Replay::Forget() {
  reader_.Close();
  index_ = PageIndex{};
  ++session_;
  activeStep_ = 0;
  pendingToken_ = 0;
}

void Replay::End() {
  if (Running()) Finish(false);
}

void Replay::CloseQuietly() { Forget(); }

void Replay::Finish(bool quitHandling) {
  Forget();
  host_.CloseReplayWindow();
  host_.SetCancel(false);
  host_.EnableBusyCommands();
  if (quitHandling && host_.QuitPending()) host_.PostCommand(cmd::Quit);
}

void Replay::PostStep() {
  if (pendingToken_ != 0 || !Running()) return;
  if (++lastToken_ == 0) ++lastToken_;
  pendingToken_ = lastToken_;
  host_.PostReplayStep(pendingToken_);
}

void Replay::PhotoDone() { PostStep(); }

ReplayByte Replay::NextByte() {
  if (!Running()) return {-1, false};
  const int value = reader_.Get();
  return {value, ++bytesRead_ % kMessageEvery == 0};
}

bool Replay::Play(int c, uint64_t session) {
  if (c >= 0) host_.DecodeByte(c);
  return session == session_;
}

void Replay::CatchUp(int64_t position) {
  while (current_ + 1 < pages() && index_.end(current_ + 1) <= position) ++current_;
}

int Replay::SeekToRequest() {
  current_ = requested_;
  requested_ = -1;
  pageEnd_ = false;
  reader_.Seek(index_.start(current_));
  return reader_.Get();
}

void Replay::Step(uint32_t token) {
  if (token == 0 || token != pendingToken_) return;
  pendingToken_ = 0;
  if (!Running() || activeStep_ == session_) return;
  const uint64_t session = session_;
  activeStep_ = session;

  // Every call below may handle window messages, which may stop this replay
  // or start another: then this step has nothing more to do. While no
  // message waits, the step goes on with the next byte, as the next step
  // would, up to the end of a page.
  for (int n = 1;; ++n) {
    int c = host_.NextByte(0);
    if (session != session_) return;
    if (host_.CancelRequested()) break;
    const int64_t p = reader_.Position();
    bool paused = false;
    // A file cut short while it plays ends its page where the data end.
    if (c < 0 || index_.end(current_) <= p) {
      if (!Play(c, session)) return;
      CatchUp(reader_.Position());
      pageEnd_ = true;
      if (host_.DisplayMode() != mode::Videotex40) host_.FlushText();
    }
    if (requested_ >= 0 && !host_.PhotoRunning()) pageEnd_ = true;
    while (pageEnd_ && !host_.CancelRequested()) {
      paused = true;
      if (requested_ >= 0 && !host_.PhotoRunning()) {
        c = SeekToRequest();
        continue;
      }
      host_.Wait(kPageEndWait);
      if (session != session_) return;
    }
    if (host_.CancelRequested()) break;
    if (!Play(c, session)) return;
    if (host_.CancelRequested() || host_.PhotoRunning()) break;
    if (paused || n >= kBytesPerStep || host_.MessageWaiting()) {
      PostStep();
      break;
    }
  }
  if (host_.CancelRequested()) {
    Finish(true);
    return;
  }
  activeStep_ = 0;
}

void Replay::Request(int page) {
  if (!Running()) return;
  requested_ = std::clamp(page, 0, pages() - 1);
  host_.ShowReplayRequest(requested_ + 1);
}

void Replay::Command(int id) {
  switch (id) {
    case cmd::ReplayPrevious:
      Request(current_ - 1);
      break;
    case cmd::ReplayNext:
      Request(current_ + 1);
      break;
    case cmd::Cancel:
      if (Running()) host_.SetCancel(true);
      break;
    default:
      break;
  }
}

void Replay::Scroll(ReplayScroll action, int position) {
  switch (action) {
    case ReplayScroll::LineLeft:
      Request(current_ - 1);
      break;
    case ReplayScroll::LineRight:
      Request(current_ + 1);
      break;
    case ReplayScroll::PageLeft:
      Request(current_ - kScrollPage);
      break;
    case ReplayScroll::PageRight:
      Request(current_ + kScrollPage);
      break;
    case ReplayScroll::ThumbPosition:
      Request(position - 1);
      break;
    case ReplayScroll::ToStart:
      Request(0);
      break;
    case ReplayScroll::ToEnd:
      Request(pages() - 1);
      break;
    case ReplayScroll::ThumbTrack:
    case ReplayScroll::EndScroll:
      break;
  }
}

int Replay::CommandForKey(int key) {
  switch (key) {
    case cmd::Retour:
      return cmd::ReplayPrevious;
    case cmd::Suite:
      return cmd::ReplayNext;
    case cmd::Annulation:
    case cmd::Sommaire:
      return cmd::Cancel;
    default:
      return 0;
  }
}

}  // namespace corvil::automation
