#include "workers/xyzmodem/program/dialog_module.h"

#include <dlfcn.h>

#include "shell/settings/directories.h"

namespace corvil::xyzmodem {

namespace {
const DialogModule* loaded = nullptr;
}  // namespace

const DialogModule* LoadDialogModule(std::string& failure) {
  static std::string why;
  static bool tried = false;
  if (!tried) {
    tried = true;
    const std::string path = (settings::ProgramDirectory() / kDialogModuleFile).string();
    // The module finds the worker's own message queue and windows through
    // the symbols the program exports.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* error = dlerror();
      why = "the file name dialog cannot be loaded: " + std::string(error ? error : path);
    } else {
      auto entry =
          reinterpret_cast<const DialogModule* (*)()>(dlsym(handle, "corvil_xyzmodem_dialogs"));
      const DialogModule* module = entry != nullptr ? entry() : nullptr;
      if (module != nullptr && module->version == kDialogModuleVersion)
        loaded = module;
      else
        why = "the file name dialog module " + path + " is not of this program";
    }
  }
  if (loaded == nullptr) failure = why;
  return loaded;
}

}  // namespace corvil::xyzmodem
