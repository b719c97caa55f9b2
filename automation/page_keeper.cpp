#include "automation/page_keeper.h"

#include "automation/page_host.h"
#include "resources/ids.h"

namespace corvil::automation {

void PageKeeper::Received(const uint8_t* bytes, size_t n) {
  if (capture_.IsOpen() && !host_.TransferRunning()) capture_.Write(bytes, n);
}

void PageKeeper::WritePageMarker() {
  if (capture_.IsOpen() && !host_.TransferRunning() && !replay_.Running()) capture_.WriteMarker();
}

void PageKeeper::SetStartFolder(const std::filesystem::path& folder) {
  capture_choice_.folder = folder;
  recording_choice_.folder = folder;
  replay_choice_.folder = folder;
}

bool PageKeeper::StartCapture(const FileChoice& choice) {
  capture_choice_ = choice;
  const int failure = capture_.Open(choice.path(), !choice.replace);
  if (failure != 0) host_.ShowError(failure, ErrorBox::Plain);
  return failure == 0;
}

// A capture closed by the program always ends with a marker, so that a later
// replay splits it at markers only.
void PageKeeper::StopCapture() {
  if (!capture_.IsOpen()) return;
  capture_.WriteMarker();
  capture_.Close();
}

bool PageKeeper::StartRecording(const FileChoice& choice, const RecordTriggers& triggers) {
  recording_choice_ = choice;
  triggers_ = triggers;
  const int failure = recording_.Open(choice.path(), !choice.replace);
  if (failure != 0) {
    recording_state_ = Recording::Off;
    host_.ShowError(failure, ErrorBox::Plain);
    return false;
  }
  recording_state_ = Recording::Open;
  ShowRecordNow();
  return true;
}

void PageKeeper::PauseRecording() {
  if (recording_state_ != Recording::Open) return;
  recording_.Suspend();
  recording_state_ = Recording::Paused;
}

// A file that cannot be reopened ends the recording without a message.
void PageKeeper::ResumeRecording() {
  if (recording_state_ != Recording::Paused) return;
  if (recording_.Resume()) {
    recording_state_ = Recording::Open;
    return;
  }
  StopRecording();
}

void PageKeeper::StopRecording() {
  if (recording_state_ == Recording::Off) return;
  recording_.Close();
  recording_state_ = Recording::Off;
  if (triggers_.onDemand) host_.EnableRecordNow(false);
}

void PageKeeper::ShowRecordNow() {
  if (triggers_.onDemand) host_.EnableRecordNow(true);
}

void PageKeeper::AppendScreen() {
  if (recording_state_ == Recording::Open) recording_.Append(ScreenText(host_, triggers_));
}

void PageKeeper::RecordNow() {
  if (RecordNowEnabled()) AppendScreen();
}

void PageKeeper::RecordForKey(int command) {
  if (TriggerForKey(triggers_, command)) AppendScreen();
}

void PageKeeper::BeforeFunctionKey(int command) {
  RecordForKey(command);
  switch (command) {
    case cmd::Envoi:
    case cmd::Retour:
    case cmd::Repetition:
    case cmd::Guide:
    case cmd::Sommaire:
    case cmd::Suite:
    case cmd::ConnexionFin:
      WritePageMarker();
      break;
    default:
      break;
  }
}

bool PageKeeper::BeginReplay() {
  if (replay_.Running()) {
    replay_.End();
    return true;
  }
  if (capture_.IsOpen()) {
    host_.ShowError(str::CaptureRunning, ErrorBox::Captioned);
    return false;
  }
  return true;
}

bool PageKeeper::StartReplay(const FileChoice& choice) {
  replay_choice_ = choice;
  return replay_.Start(choice.path());
}

void PageKeeper::Shutdown() {
  StopCapture();
  recording_.Close();
  recording_state_ = Recording::Off;
  replay_.CloseQuietly();
}

}  // namespace corvil::automation
