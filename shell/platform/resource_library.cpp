#include "shell/platform/resource_library.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace corvil::platform {
namespace {

// A library built with other record layouts would be misread: refuse it.
const char* CheckTable(const res::Table* t) {
  if (t == nullptr) return "its entry point returned no table";
  if (t->magic != res::kMagic) return "not a Corvil resource table";
  if (t->version != res::kVersion || t->table_size != sizeof(res::Table) ||
      t->string_size != sizeof(res::String) || t->menu_item_size != sizeof(res::MenuItem) ||
      t->accelerator_size != sizeof(res::Accelerator) || t->control_size != sizeof(res::Control) ||
      t->dialog_size != sizeof(res::Dialog) || t->bitmap_size != sizeof(res::Bitmap) ||
      t->icon_size != sizeof(res::Icon))
    return "built for another version of the resource format";
  if (t->strings == nullptr) return "it has no string table";
  return nullptr;
}

bool SameName(const char* a, std::string_view b) { return a != nullptr && b == a; }

}  // namespace

std::unique_ptr<ResourceLibrary> ResourceLibrary::Load(const std::string& dir, std::string* error) {
  const std::string base = dir.empty() ? std::string(".") : dir;
  std::string first_error, second_error;
  if (auto lib = LoadFile(base + "/" + kFileName, &first_error)) return lib;
  if (auto lib = LoadFile(base + "/" + kFallbackName, &second_error)) return lib;
  if (error) *error = first_error + "; " + second_error;
  return nullptr;
}

std::unique_ptr<ResourceLibrary> ResourceLibrary::LoadFile(const std::string& path,
                                                           std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<ResourceLibrary> {
    if (error) *error = path + ": " + why;
    return nullptr;
  };
  // A name without a slash would be searched for along the library path.
  const std::string where = path.find('/') == std::string::npos ? "./" + path : path;
  void* handle = dlopen(where.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    return fail(why ? why : "cannot be loaded");
  }
  using Entry = const res::Table* (*)();
  auto entry = reinterpret_cast<Entry>(dlsym(handle, res::kEntryPoint));
  if (entry == nullptr) {
    dlclose(handle);
    return fail(std::string("has no entry point ") + res::kEntryPoint);
  }
  const res::Table* table = entry();
  if (const char* why = CheckTable(table)) {
    dlclose(handle);
    return fail(why);
  }
  return std::unique_ptr<ResourceLibrary>(new ResourceLibrary(handle, table, path));
}

ResourceLibrary::ResourceLibrary(void* handle, const res::Table* table, std::string path)
    : handle_(handle), table_(table), path_(std::move(path)) {
  const res::StringTable& st = *table_->strings;
  for (uint16_t i = 0; i < st.entry_count; ++i)
    if (st.entries[i].text != nullptr) strings_.emplace(st.entries[i].id, &st.entries[i]);
}

ResourceLibrary::~ResourceLibrary() { dlclose(handle_); }

int ResourceLibrary::LoadString(int id, char* buffer, int size) const {
  if (buffer == nullptr || size < 1) return 0;
  const std::string_view text = String(id);
  const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

std::string_view ResourceLibrary::String(int id) const {
  auto it = strings_.find(id);
  return it == strings_.end() ? std::string_view() : std::string_view(it->second->text);
}

bool ResourceLibrary::HasString(int id) const { return strings_.count(id) != 0; }

const res::Menu* ResourceLibrary::LoadMenu(std::string_view name) const {
  for (uint16_t i = 0; i < table_->menu_count; ++i)
    if (SameName(table_->menus[i]->name, name)) return table_->menus[i];
  return nullptr;
}

const res::AcceleratorTable* ResourceLibrary::LoadAccelerators(std::string_view name) const {
  for (uint16_t i = 0; i < table_->accelerator_table_count; ++i)
    if (SameName(table_->accelerator_tables[i]->name, name)) return table_->accelerator_tables[i];
  return nullptr;
}

const res::Dialog* ResourceLibrary::FindDialog(int id) const {
  for (uint16_t i = 0; i < table_->dialog_count; ++i)
    if (table_->dialogs[i]->id == id) return table_->dialogs[i];
  return nullptr;
}

const res::Bitmap* ResourceLibrary::LoadBitmap(std::string_view name) const {
  for (uint16_t i = 0; i < table_->bitmap_count; ++i)
    if (SameName(table_->bitmaps[i]->name, name)) return table_->bitmaps[i];
  return nullptr;
}

const res::Icon* ResourceLibrary::LoadIcon(int id) const {
  for (uint16_t i = 0; i < table_->icon_count; ++i)
    if (table_->icons[i]->id == id) return table_->icons[i];
  return nullptr;
}

}  // namespace corvil::platform
