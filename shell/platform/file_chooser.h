// The file and directory choosers: the platform's open and save dialogs
// (always Qt's own, so they work without a desktop), extended by a
// template's own controls when the caller names one (the check boxes of the
// page recording, the "&Paramètres..." button of the file to send).
#pragma once

#include <map>
#include <string>

#include "resources/resource_table.h"
#include "shell/platform/dialog.h"
#include "shell/platform/window_messages.h"

namespace corvil::platform {

class ResourceLibrary;

// The registered message a chooser's Help button (or F1) sends to its
// owner, with wParam the chooser's handle.
constexpr const char* kHelpMessageName = "commdlg_help";

struct FileChooser {
  Hwnd owner = 0;
  bool save = false;
  std::string title;  // Windows-1252
  // Pairs of description and patterns, each ended by "|": "Texte|*.txt|".
  // Patterns are separated by ";"; "*.*" is every file.
  std::string filter;
  int filterIndex = 1;    // from 1; in and out
  std::string directory;  // native paths, in and out
  std::string fileName;
  std::string defaultExtension;  // added to a name typed without one
  bool mustExist = false;        // the file (and its folder) must exist
  bool showReadOnly = false;     // the read-only box, relabelled when a label is given
  std::string readOnlyLabel;     // Windows-1252
  bool readOnly = false;         // the box's state, in and out
  bool showHelp = false;
  // A file dropped on the chooser from a file manager is put in the name
  // field and the chooser confirmed, as the user would with OK.
  bool acceptDrops = false;
  // A template whose own controls (those a file chooser does not have) are
  // added below the chooser; its label 1089 names the file types.
  const res::Dialog* layout = nullptr;
  const ResourceLibrary* library = nullptr;
  // Gets WM_INITDIALOG and the WM_COMMAND of the added controls; its
  // first argument is the chooser, whose controls the dialog calls reach.
  DialogProc hook;
  std::map<int, int> checks;  // the added check boxes' states, in and out
  std::string path;           // out: the full name chosen
};

// True when the user chose a file.
bool RunFileChooser(FileChooser& chooser);

struct DirectoryChooser {
  Hwnd owner = 0;
  std::string title;      // Windows-1252
  std::string directory;  // native path, in and out
  bool showHelp = false;
  // The template the chooser stands for (its controls are the chooser's
  // own); it names the chooser for the automation.
  const res::Dialog* layout = nullptr;
  const ResourceLibrary* library = nullptr;
  DialogProc hook;
};

bool RunDirectoryChooser(DirectoryChooser& chooser);

}  // namespace corvil::platform
