// Capture, page recording and replay as the main program drives them: the
// file choices kept between two uses, the hooks of the port reader, the keys
// and the automatic transfer start, and the order of the markers.
//
// The program shows the dialogs (the save and open choosers, dialog 13
// "Arrêt de la capture") and calls the entry point for the answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "automation/capture_file.h"
#include "automation/page_recording.h"
#include "automation/replay.h"

namespace corvil::automation {

class PageHost;

// How a file chooser starts, and what it answered. The choices last only
// while the program runs.
struct FileChoice {
  std::filesystem::path folder;
  std::string name;
  bool replace = false;  // the "Re&mplacer" box: ticked empties the file
  std::filesystem::path path() const { return folder / name; }
};

class PageKeeper {
 public:
  explicit PageKeeper(PageHost& host) : host_(host), replay_(host) {}
  PageKeeper(const PageKeeper&) = delete;
  PageKeeper& operator=(const PageKeeper&) = delete;

  // The folder the capture, recording and replay choosers start from: the
  // work directory at start-up and each time it is chosen again. The names
  // chosen stay.
  void SetStartFolder(const std::filesystem::path& folder);

  // The port reader's hook: the bytes just read from the port, before they
  // go into the receive ring. Kept unless a file transfer runs.
  void Received(const uint8_t* bytes, size_t n);

  // Command 107. Without a capture: the save chooser starts from
  // CaptureChoice(), and its answer goes to StartCapture. With one: dialog
  // 13, whose "&Arrêter" (or closing) calls StopCapture.
  bool CaptureOpen() const { return capture_.IsOpen(); }
  FileChoice CaptureChoice() const { return capture_choice_; }
  bool StartCapture(const FileChoice& choice);
  void StopCapture();

  // Command 109. Without a recording: dialog 4 starts from
  // RecordingChoice() and triggers(), and its answer goes to
  // StartRecording. With one: PauseRecording, dialog 13, then
  // ResumeRecording ("&Continuer") or StopRecording ("&Arrêter").
  bool RecordingOpen() const { return recording_state_ != Recording::Off; }
  FileChoice RecordingChoice() const { return recording_choice_; }
  const RecordTriggers& triggers() const { return triggers_; }
  bool StartRecording(const FileChoice& choice, const RecordTriggers& triggers);
  void PauseRecording();
  void ResumeRecording();
  void StopRecording();
  // Menu-bar item 112 "En&registrer": enabled only while a recording made
  // on demand is open.
  bool RecordNowEnabled() const { return RecordingOpen() && triggers_.onDemand; }
  // Command 112.
  void RecordNow();

  // Commands 701-709, before the key is sent: the screen is recorded when
  // its trigger is set, then the page marker is written (not for
  // ANNULATION and CORRECTION). During a replay the program then posts
  // Replay::CommandForKey(command) to the replay window.
  void BeforeFunctionKey(int command);
  // The recording half of it alone, for a keyboard that writes the marker
  // itself.
  void RecordForKey(int command);
  // EncodeChar, after it has sent a CR.
  void AfterCarriageReturn() { WritePageMarker(); }
  // An automatic transfer start was recognised, before the worker starts.
  void BeforeAutomaticTransfer() { WritePageMarker(); }

  // Command 113. BeginReplay ends a running replay (true: show the open
  // chooser) or refuses while a capture is open (message 133, false). The
  // chooser starts from ReplayChoice(); its answer goes to StartReplay.
  bool BeginReplay();
  FileChoice ReplayChoice() const { return replay_choice_; }
  bool StartReplay(const FileChoice& choice);
  Replay& replay() { return replay_; }
  const Replay& replay() const { return replay_; }

  // The main window is destroyed: the capture gets its last marker, and
  // every file is closed.
  void Shutdown();

 private:
  enum class Recording { Off, Open, Paused };

  void WritePageMarker();
  void AppendScreen();
  void ShowRecordNow();

  PageHost& host_;
  CaptureFile capture_;
  PageRecording recording_;
  Recording recording_state_ = Recording::Off;
  RecordTriggers triggers_;
  Replay replay_;
  FileChoice capture_choice_;  // the "append" flag starts true: box not ticked
  FileChoice recording_choice_;
  FileChoice replay_choice_;
};

}  // namespace corvil::automation
