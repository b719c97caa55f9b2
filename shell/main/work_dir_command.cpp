#include "shell/main/work_dir_command.h"

#include <string>

#include "resources/ids.h"
#include "shell/automate/runner.h"
#include "shell/main/page_wiring.h"
#include "shell/main/program.h"
#include "shell/main/transfer_wiring.h"
#include "shell/platform/file_chooser.h"
#include "shell/platform/resource_library.h"
#include "shell/settings/key_access.h"
#include "shell/settings/work_dirs.h"

namespace corvil::shell {

void ChooseWorkDirectory(int command) {
  Program& p = P();
  if (!p.library) return;
  const bool ite = command == cmd::IteWorkDir;
  const std::string start =
      ite ? settings::WithoutTrailingSlash(p.startup.ite_work_dir) : p.startup.work_dir;
  platform::DirectoryChooser c;
  c.owner = p.window;
  c.title = Text(str::TitleWorkDir);
  c.directory = start;
  c.showHelp = true;
  c.layout = p.library->FindDialog(dlg::WorkDir);
  c.library = p.library.get();
  if (!platform::RunDirectoryChooser(c)) return;

  const std::string chosen =
      ite ? settings::WithTrailingSlash(c.directory) : settings::WithoutTrailingSlash(c.directory);
  const int key = ite ? str::KeyIteWorkDir : str::KeyWorkDir;
  // Kept as the file system names it, whatever its characters. (A settings
  // file that cannot be written still lets the choice serve this run.)
  if (!settings::WritePathKey(settings::DefaultSection(), key, chosen))
    automate::LogEvent("work directory not stored: " + chosen);
  automate::LogEvent(std::string(ite ? "ITE work directory: " : "work directory: ") + chosen);
  if (ite) {
    p.startup.ite_work_dir = chosen;
    return;
  }
  p.startup.work_dir = chosen;
  // Without an ITE directory of its own, the ITE one follows, as the workers
  // take it.
  p.startup.ite_work_dir = settings::CompleteIteWorkDir(
      settings::ReadPathKey(settings::DefaultSection(), str::KeyIteWorkDir), chosen);
  if (p.pages) p.pages->keeper.SetStartFolder(chosen);
  SetUploadDirectory(chosen);
}

}  // namespace corvil::shell
