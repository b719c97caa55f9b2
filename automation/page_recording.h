// Page-by-page recording: the text of the whole screen appended to a text
// file when the user presses a chosen Minitel key, or on demand.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace corvil::automation {

class PageHost;

// The boxes of the recording dialog. They start as below at every program
// start and are never stored in the settings.
struct RecordTriggers {
  bool envoi = false;       // 507 "Envoi"
  bool suite = true;        // 508 "Suite"
  bool retour = false;      // 510 "Retour"
  bool repetition = false;  // 511 "Répétition"
  bool guide = false;       // 512 "Guide"
  bool sommaire = false;    // 513 "Sommaire"
  bool onDemand = true;     // 514 "A la demande": menu-bar item 112
  // Form of the text, not triggers:
  bool pageFeed = false;  // 509 "Envoi Page": a form feed line after each page
  bool tabs = false;      // 515 "Tabulation": runs of blanks up to a tab stop as TAB
};

// The control of dialog 4 behind each trigger, and back.
bool* TriggerForControl(RecordTriggers& t, int control);

// The trigger of a function-key command (cmd::Envoi ...), or none.
bool TriggerForKey(const RecordTriggers& t, int command);

// One screen as the file holds it: each row's text in UTF-8, CR LF after
// each, then the form feed line when asked for.
std::string ScreenText(const PageHost& host, const RecordTriggers& t);

// Runs of at least two blanks that reach a tab stop (every 8 columns)
// become TAB characters.
std::string BlanksToTabs(const std::string& line);

class PageRecording {
 public:
  // 0 on success, else the string number of the failure (as for a capture).
  int Open(const std::filesystem::path& path, bool append);
  void Close();
  bool IsOpen() const { return out_.is_open(); }
  // Closes the file and keeps its name, for Resume.
  void Suspend();
  // Reopens the suspended file for appending; false when that fails.
  bool Resume();

  // Appends the screen; write errors are ignored.
  void Append(const std::string& screen);

 private:
  std::ofstream out_;
  std::filesystem::path path_;
};

}  // namespace corvil::automation
