// The modem values' store over CORVIL.INI: the key-access functions of the
// settings, with keys named by their string numbers. A write the settings
// refuse (a name the file cannot hold, a file that cannot be rewritten) is
// remembered, so that a save can tell the user.
#pragma once

#include <filesystem>

#include "comm/modem_store.h"
#include "shell/settings/key_access.h"

namespace corvil::comm {

class IniModemStore : public ModemSettingsStore {
 public:
  explicit IniModemStore(std::filesystem::path file = settings::kSettingsFile)
      : file_(std::move(file)) {}

  int ReadInt(std::string_view section, int key, int def) override;
  std::string ReadString(std::string_view section, int key, std::string_view def,
                         size_t size) override;
  void WriteString(std::string_view section, int key,
                   std::optional<std::string_view> text) override;
  void WriteInt(std::string_view section, int key, int value) override;

  // Some write since the store was made did not reach the file.
  bool failed() const { return failed_; }

 private:
  std::filesystem::path file_;
  bool failed_ = false;
};

}  // namespace corvil::comm
