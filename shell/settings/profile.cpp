#include "shell/settings/profile.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <system_error>

#include "shell/settings/directories.h"
#include "shell/settings/profile_text.h"

namespace corvil::profile {
namespace fs = std::filesystem;
namespace {

enum class State { Missing, Loaded, Unreadable };

struct Loaded {
  State state = State::Missing;
  ProfileText text;
};

bool Writable(fs::perms p) {
  return (p & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) !=
         fs::perms::none;
}

Loaded Load(const fs::path& path) {
  Loaded result;
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (st.type() == fs::file_type::not_found) return result;
  // Only plain files: a device or a FIFO in the file's place must not hang us.
  if (ec || !fs::is_regular_file(st) || fs::file_size(path, ec) > kMaxFileSize || ec) {
    result.state = State::Unreadable;
    return result;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) {
    result.state = State::Unreadable;
    return result;
  }
  result.state = State::Loaded;
  result.text = ProfileText::Parse(bytes);
  return result;
}

fs::path TempName(const fs::path& target, unsigned attempt) {
  static unsigned counter = 0;
  const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
  const auto tag =
      std::hash<long long>{}(static_cast<long long>(tick) ^ (++counter << 20) ^ attempt);
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(tag));
  return target.parent_path() / ("." + target.filename().string() + suffix);
}

bool Store(const fs::path& path, const std::string& bytes) {
  std::error_code ec;
  fs::path target = path;
  // Write through a symbolic link, so that the link stays a link.
  if (fs::is_symlink(fs::symlink_status(path, ec))) {
    target = fs::weakly_canonical(path, ec);
    if (ec) return false;
  }
  if (!target.has_parent_path()) target = fs::path(".") / target;

  const fs::file_status dir = fs::status(target.parent_path(), ec);
  if (!fs::is_directory(dir) || !Writable(dir.permissions())) return false;
  const fs::file_status old = fs::status(target, ec);
  const bool existed = fs::exists(old);
  if (existed && (!fs::is_regular_file(old) || !Writable(old.permissions()))) return false;

  fs::path temp;
  std::FILE* out = nullptr;
  for (unsigned attempt = 0; attempt < 16 && !out; ++attempt) {
    temp = TempName(target, attempt);
    out = std::fopen(temp.c_str(), "wbx");
  }
  if (!out) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  ok = std::fflush(out) == 0 && ok;
  ok = std::fclose(out) == 0 && ok;
  if (ok && existed) fs::permissions(temp, old.permissions(), ec);
  if (ok) {
    fs::rename(temp, target, ec);
    ok = !ec;
  }
  if (!ok) fs::remove(temp, ec);
  return ok;
}

// Reads the file, applies the edit and writes the result when it changed.
bool Change(const fs::path& file, const std::function<Edit(ProfileText&)>& edit) {
  const fs::path path = settings::InWindowsDirectory(file);
  Loaded loaded = Load(path);
  // Rewriting a file we could not read would lose what it holds.
  if (loaded.state == State::Unreadable) return false;
  switch (edit(loaded.text)) {
    case Edit::Refused:
      return false;
    case Edit::Unchanged:
      return true;
    case Edit::Changed:
      break;
  }
  if (path != file) settings::MakeWindowsDirectory();
  return Store(path, loaded.text.Serialize());
}

std::optional<std::string> Find(std::string_view section, std::string_view key,
                                const fs::path& file) {
  return Load(settings::InWindowsDirectory(file)).text.Find(section, key);
}

}  // namespace

int ParseInt(std::string_view value, int def) {
  if (value.empty()) return def;
  size_t i = 0;
  const bool negative = value[0] == '-';
  if (value[0] == '-' || value[0] == '+') ++i;
  long long n = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
    if (n <= INT_MAX) n = n * 10 + (value[i] - '0');  // past INT_MAX it only saturates
  if (negative) n = -n;
  if (n > INT_MAX) return INT_MAX;
  if (n < INT_MIN) return INT_MIN;
  return static_cast<int>(n);
}

int ReadInt(std::string_view section, std::string_view key, int def, const fs::path& file) {
  const auto value = Find(section, key, file);
  return value ? ParseInt(*value, def) : def;
}

std::string ReadText(std::string_view section, std::string_view key, std::string_view def,
                     size_t size, const fs::path& file) {
  const auto value = Find(section, key, file);
  std::string text = value ? *value : std::string(def);
  if (size == 0) return {};
  if (text.size() > size - 1) text.resize(size - 1);
  return text;
}

bool WriteText(std::string_view section, std::string_view key, std::string_view value,
               const fs::path& file) {
  return Change(file, [&](ProfileText& t) { return t.Set(section, key, value); });
}

std::string ReadTextUtf8(std::string_view section, std::string_view key, std::string_view def,
                         const fs::path& file) {
  const Loaded loaded = Load(settings::InWindowsDirectory(file));
  return loaded.text.FindUtf8(section, key).value_or(std::string(def));
}

bool WriteTextUtf8(std::string_view section, std::string_view key, std::string_view value,
                   const fs::path& file) {
  return Change(file, [&](ProfileText& t) { return t.SetUtf8(section, key, value); });
}

bool WriteInt(std::string_view section, std::string_view key, long value, const fs::path& file) {
  return WriteText(section, key, std::to_string(value), file);
}

bool RemoveKey(std::string_view section, std::string_view key, const fs::path& file) {
  return Change(file, [&](ProfileText& t) { return t.RemoveKey(section, key); });
}

bool RemoveSection(std::string_view section, const fs::path& file) {
  return Change(file, [&](ProfileText& t) { return t.RemoveSection(section); });
}

std::vector<std::string> Sections(const fs::path& file) {
  return Load(settings::InWindowsDirectory(file)).text.Sections();
}

std::vector<std::string> Keys(std::string_view section, const fs::path& file) {
  return Load(settings::InWindowsDirectory(file)).text.Keys(section);
}

}  // namespace corvil::profile
