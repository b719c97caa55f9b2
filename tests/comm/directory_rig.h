// The rig of the directory tests: a settings folder of the test's own, the
// string table of the real resource library (the key names come from it),
// and a few helpers to write and read CORVIL.INI as Windows-1252 text.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "shell/platform/resource_library.h"
#include "shell/settings/key_access.h"

namespace corvil::comm::testing {

class LibraryText : public settings::StringSource {
 public:
  explicit LibraryText(const platform::ResourceLibrary& lib) : lib_(lib) {}
  std::string Text(int id) const override { return std::string(lib_.String(id)); }

 private:
  const platform::ResourceLibrary& lib_;
};

class DirectoryFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // CORVIL.INI in the test's settings folder, given and read as
  // Windows-1252 (the file itself is UTF-8).
  void PutIni(const std::string& cp1252);
  std::string GetIni() const;
  std::filesystem::path Ini() const { return home_ / "CORVIL.INI"; }
  // The stored text of a key named by its string number; none when absent.
  std::optional<std::string> Stored(const std::string& section, int key) const;
  std::optional<std::string> StoredRaw(const std::string& section, const std::string& key) const;

  static std::string Defaut() {
    return "D\xE9"
           "faut";
  }
  static const platform::ResourceLibrary& Library() { return *lib_; }

  std::filesystem::path home_;

 private:
  static platform::ResourceLibrary* lib_;
  std::unique_ptr<LibraryText> text_;
};

}  // namespace corvil::comm::testing
