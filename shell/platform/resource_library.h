// The resource library of the running program: loaded by file name from the
// program's directory, it gives the texts, the menu, the accelerator tables,
// the dialog templates and the pictures by their identifiers. Texts are
// Windows-1252 bytes, as stored.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "resources/resource_table.h"

namespace corvil::platform {

class ResourceLibrary {
 public:
  static constexpr const char* kFileName = "CVILRESF.FRN";
  static constexpr const char* kFallbackName = "CVILRES.DLL";

  // Loads `dir`/CVILRESF.FRN and, when that fails, `dir`/CVILRES.DLL.
  // nullptr when neither is a usable resource library; `error` (optional)
  // then tells why, for both files.
  static std::unique_ptr<ResourceLibrary> Load(const std::string& dir,
                                               std::string* error = nullptr);

  // Loads one library file, whatever its name (a translated set).
  static std::unique_ptr<ResourceLibrary> LoadFile(const std::string& path,
                                                   std::string* error = nullptr);

  ~ResourceLibrary();
  ResourceLibrary(const ResourceLibrary&) = delete;
  ResourceLibrary& operator=(const ResourceLibrary&) = delete;

  // Copies string `id` into `buffer`: at most size - 1 bytes, then a NUL.
  // Returns the number of bytes copied; 0 (and an empty buffer) when the
  // string does not exist or size is below 1.
  int LoadString(int id, char* buffer, int size) const;

  // The whole text of string `id`; empty when it does not exist.
  std::string_view String(int id) const;
  bool HasString(int id) const;

  // nullptr when the library has no such resource.
  const res::Menu* LoadMenu(std::string_view name) const;
  const res::AcceleratorTable* LoadAccelerators(std::string_view name) const;
  const res::Dialog* FindDialog(int id) const;
  const res::Bitmap* LoadBitmap(std::string_view name) const;
  const res::Icon* LoadIcon(int id) const;

  const res::Table& table() const { return *table_; }
  const std::string& path() const { return path_; }
  std::string_view language() const { return table_->language ? table_->language : ""; }

 private:
  ResourceLibrary(void* handle, const res::Table* table, std::string path);

  void* handle_;
  const res::Table* table_;
  std::string path_;
  std::unordered_map<int, const res::String*> strings_;
};

}  // namespace corvil::platform
