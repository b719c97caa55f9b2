// The menu commands of capture, page recording and replay, and the hooks the
// main program calls from its other commands and its close request. Each
// shows its dialogs modal to the main window and leaves the files to the
// PageKeeper.
#pragma once

#include "automation/page_keeper.h"
#include "automation/page_windows.h"

namespace corvil::automation {

// Commands 107, 109, 112 and 113 as below; false for another command.
bool RunPageCommand(PageKeeper& keeper, const WindowContext& windows, int command);

// Command 107 "&Capture...": the save chooser "Capture au format Vidéotex"
// when no capture runs, else dialog 13 "Arrêt de la capture".
void CaptureCommand(PageKeeper& keeper, const WindowContext& windows);

// Command 109 "Enre&gistrer...": dialog 4 "Enregistrement page à page" when
// no recording runs, else dialog 13.
void RecordPagesCommand(PageKeeper& keeper, const WindowContext& windows);

// Command 112 "En&registrer" of the menu bar.
void RecordNowCommand(PageKeeper& keeper);

// Command 113 "&Lire une capture...": ends a running replay, refuses while a
// capture runs (message 133), else the open chooser "Lire un fichier
// capturé" and the replay.
void ReplayCommand(PageKeeper& keeper, const WindowContext& windows);

// Commands 701-709, before the key is sent: the recording and the capture
// marker, and during a replay SUITE, RETOUR, ANNULATION and SOMMAIRE become
// requests to the replay window.
void FunctionKeyCommand(PageKeeper& keeper, WindowPageHost& host, int command);

// The main window's close request. True when a replay runs: it is asked to
// stop, and the program sets its quit-pending flag and closes later (the
// replay posts cmd::Quit when it has ended).
bool HoldCloseForReplay(PageKeeper& keeper, PageHost& host);

// The main window is being destroyed: the capture gets its last marker,
// every file is closed and the replay window goes.
void ShutdownPages(PageKeeper& keeper, WindowPageHost& host);

// Dialog 13: 1 for "&Continuer", 0 for "&Arrêter" or a close.
int AskStopCapture(const WindowContext& windows);

}  // namespace corvil::automation
