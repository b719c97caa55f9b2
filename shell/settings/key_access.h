// The settings access of the programs: keys are named by string-table
// numbers, and the name is looked up at each use, so the key names live in
// the resource library (a translated library keeps them as they are).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvil::settings {

// Where key and section names come from: the resource library's string table
// in the main program, a worker's own table in a worker.
struct StringSource {
  virtual ~StringSource() = default;
  // The Windows-1252 text of string `id`; empty when there is none.
  virtual std::string Text(int id) const = 0;
};

// A string source over a table held in memory.
class TableSource : public StringSource {
 public:
  TableSource() = default;
  explicit TableSource(std::map<int, std::string> table) : table_(std::move(table)) {}
  std::string Text(int id) const override;
  void Set(int id, std::string text) { table_[id] = std::move(text); }

 private:
  std::map<int, std::string> table_;
};

// The program-wide string source; nothing can be read or written before one
// is given. The source must outlive its use.
void UseStringSource(const StringSource* source);
// The text of string `id` from that source; empty without one.
std::string StringText(int id);

constexpr const char* kSettingsFile = "CORVIL.INI";

// The name of the default section, string 134.
std::string DefaultSection();

// The key's integer value limited to the signed 16-bit range; `def` when the
// key is missing, its value empty, or its name unknown.
int16_t ReadIntKey(std::string_view section, int key, int16_t def,
                   const std::filesystem::path& file = kSettingsFile);

// At most size - 1 characters of the key's text; `def` (cut alike) when the
// key is missing or its name unknown.
std::string ReadStringKey(std::string_view section, int key, std::string_view def, size_t size,
                          const std::filesystem::path& file = kSettingsFile);

// Writes the text, or removes the key when `text` is none. False when the
// file could not be written or the key's name is unknown.
bool WriteStringKey(std::string_view section, int key, std::optional<std::string_view> text,
                    const std::filesystem::path& file = kSettingsFile);

// A key that names a folder or a file: its text in UTF-8, whole, so that
// any name the file system can hold reads and writes back as it is.
std::string ReadPathKey(std::string_view section, int key,
                        const std::filesystem::path& file = kSettingsFile);
bool WritePathKey(std::string_view section, int key, std::string_view path,
                  const std::filesystem::path& file = kSettingsFile);

// Writes the decimal text of the value.
bool WriteIntKey(std::string_view section, int key, int16_t value,
                 const std::filesystem::path& file = kSettingsFile);

// The program-wide section that says what each port name stands for. It is
// not a server: the directory neither lists it nor keeps an entry under its
// name.
constexpr const char* kPortsSection = "Ports";
bool IsPortsSection(std::string_view section);

// Removes a whole section (a deleted server), every copy of it.
bool RemoveSection(std::string_view section, const std::filesystem::path& file = kSettingsFile);

// The section names in file order, without the program-wide [Ports]: the
// server directory's entries.
std::vector<std::string> ListSections(const std::filesystem::path& file = kSettingsFile);

// A flag stored as "1", and removed when off.
bool ReadFlagKey(std::string_view section, int key,
                 const std::filesystem::path& file = kSettingsFile);
bool WriteFlagKey(std::string_view section, int key, bool on,
                  const std::filesystem::path& file = kSettingsFile);

}  // namespace corvil::settings
