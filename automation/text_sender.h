// The text sender: a text file typed to the server line after line, at the
// server's pace. After each line (or each piece of a split line) it sends
// the line reply and waits for a sign that the server took it; an end of
// page or a page change is answered with its own reply first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "automation/reply_text.h"
#include "automation/text_pacing.h"
#include "shell/settings/text_send_keys.h"
#include "terminal/page.h"

namespace corvil::automation {

// What the sender needs from the program.
class TextSendHost : public ReplySink {
 public:
  // The next received byte within `tenths` tenths of a second, -1 when none
  // came; it keeps the program's windows alive while it waits.
  virtual int NextByte(int tenths) = 0;
  virtual void DecodeByte(int byte) = 0;
  virtual const terminal::Page& Page() const = 0;
  // Bytes still waiting in the port's output queue.
  virtual size_t OutputQueued() const = 0;

  // The program-wide cancel flag ("Arrêter", the close request, a quit).
  virtual bool CancelRequested() const = 0;
  virtual void SetCancel(bool on) = 0;

  // The sending's windows: the busy commands greyed and the progress window
  // shown (or deferred while the main window is an icon); then undone.
  virtual void BeginSending() = 0;
  virtual void FinishSending() = 0;
  // The close request deferred while the sending ran.
  virtual bool QuitPending() const = 0;
  virtual void CloseMainWindow() = 0;
};

class TextSender {
 public:
  // Above this many bytes in the output queue the sender waits.
  static constexpr size_t kQueueHigh = 12288;
  static constexpr size_t kLineBuffer = 255;
  // Rounds of a tenth of a second after a reply before the sender gives up.
  static constexpr int kSignRounds = 30;

  TextSender(TextSendHost& host, const settings::TextSendParams& params)
      : host_(host), params_(params) {}

  // Sends `file` (opened for binary reading) and closes it; returns when
  // the file is done or the sending was stopped.
  void Send(std::FILE* file);

 private:
  bool SendNextPiece(bool strip);
  void ReplyCycle();
  PacingSign CheckPacing(bool received);
  void ReadLine();
  void Close();
  // Decodes what comes until `tenths` pass without a byte; true when any came.
  bool Drain(int tenths);

  TextSendHost& host_;
  const settings::TextSendParams& params_;
  std::FILE* file_ = nullptr;
  std::string buffer_;
  bool lineEndPending_ = false;
};

}  // namespace corvil::automation
