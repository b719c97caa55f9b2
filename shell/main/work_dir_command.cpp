#include "shell/main/work_dir_command.h"

#include <string>

#include "resources/ids.h"
#include "shell/automate/runner.h"
#include "shell/main/page_wiring.h"
#include "shell/main/program.h"
#include "shell/main/transfer_wiring.h"
#include "shell/platform/beep.h"
#include "shell/platform/file_chooser.h"
#include "shell/platform/resource_library.h"
#include "shell/settings/key_access.h"
#include "shell/settings/key_table.h"
#include "shell/settings/work_dirs.h"
#include "terminal/charset.h"

namespace corvil::shell {
namespace {

// A setting holds Windows-1252 text of a bounded length: a folder whose name
// does not fit would be stored as another folder.
bool Storable(const std::string& utf8, const std::string& stored, int key) {
  const settings::KeySpec* info = settings::FindKey(key);
  return charset::Cp1252ToUtf8(stored) == utf8 &&
         (info == nullptr || stored.size() + 1 < info->size);
}

}  // namespace

void ChooseWorkDirectory(int command) {
  Program& p = P();
  if (!p.library) return;
  const bool ite = command == cmd::IteWorkDir;
  const std::string start = ite ? settings::WithoutTrailingSlash(p.startup.ite_work_dir)
                                : p.startup.work_dir;
  platform::DirectoryChooser c;
  c.owner = p.window;
  c.title = Text(str::TitleWorkDir);
  c.directory = charset::Cp1252ToUtf8(start);
  c.showHelp = true;
  c.layout = p.library->FindDialog(dlg::WorkDir);
  c.library = p.library.get();
  if (!platform::RunDirectoryChooser(c)) return;

  const std::string chosen = ite ? settings::WithTrailingSlash(c.directory)
                                 : settings::WithoutTrailingSlash(c.directory);
  const std::string stored = charset::Utf8ToCp1252(chosen);
  const int key = ite ? str::KeyIteWorkDir : str::KeyWorkDir;
  if (!Storable(chosen, stored, key)) {
    automate::LogEvent("work directory not kept: " + chosen);
    platform::MessageBeep();
    return;
  }
  settings::WriteStringKey(settings::DefaultSection(), key, stored);
  automate::LogEvent(std::string(ite ? "ITE work directory: " : "work directory: ") + chosen);
  if (ite) {
    p.startup.ite_work_dir = stored;
    return;
  }
  p.startup.work_dir = stored;
  // Without an ITE directory of its own, the ITE one follows, as the workers
  // take it.
  p.startup.ite_work_dir = settings::CompleteIteWorkDir(
      settings::ReadStringKey(settings::DefaultSection(), str::KeyIteWorkDir, "",
                              settings::FindKey(str::KeyIteWorkDir)->size),
      stored);
  if (p.pages) p.pages->keeper.SetStartFolder(chosen);
  SetUploadDirectory(chosen);
}

}  // namespace corvil::shell
