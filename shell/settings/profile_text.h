// The text of one private-profile file ("[section]" lines and "key=value"
// lines), as lines that keep their original bytes: an edit rewrites only the
// lines it touches, and comments, blank lines and lines it cannot parse stay
// where they are. Pure: the caller reads and writes the file.
//
// Names and values are Windows-1252 bytes. A file that is valid UTF-8 is
// decoded from UTF-8; any other file is taken to be Windows-1252 and is
// written back as UTF-8 (every Windows-1252 byte has a code point, so nothing
// is lost). CR LF and LF read alike; new lines take the file's line end.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvil::profile {

enum class Edit {
  Changed,    // the text is different now
  Unchanged,  // the text already said so
  Refused,    // a name or value that the format cannot hold as given
};

class ProfileText {
 public:
  static ProfileText Parse(std::string_view bytes);
  std::string Serialize() const;

  // The value of the first key `key` of the first section `section`, with
  // blanks around it and one pair of surrounding quotes removed, up to a NUL.
  // Absent when the section, the key or its '=' is missing.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;

  // Every section name in file order, each name once.
  std::vector<std::string> Sections() const;
  // The keys of the first section `section` in file order, each name once.
  std::vector<std::string> Keys(std::string_view section) const;

  // Sets the first such key, or adds it after the section's last entry, or
  // adds the section at the end. Refuses names and values holding CR or LF,
  // a section name with ']', a key with '=' or beginning with ';' or '[', and
  // names that are empty or have blanks around them. A value with blanks
  // around it, or in quotes, is written in quotes so that it reads back whole.
  Edit Set(std::string_view section, std::string_view key, std::string_view value);

  // Find and Set for a value in UTF-8, which may hold characters that
  // Windows-1252 has not (a folder's name). Setting one makes a Windows-1252
  // file a UTF-8 one, as every rewrite does anyway.
  std::optional<std::string> FindUtf8(std::string_view section, std::string_view key) const;
  Edit SetUtf8(std::string_view section, std::string_view key, std::string_view value);
  // Removes every line of `key` in the first section `section`.
  Edit RemoveKey(std::string_view section, std::string_view key);
  // Removes every section named `section`, header and lines.
  Edit RemoveSection(std::string_view section);

  bool was_utf8() const { return utf8_; }
  bool crlf() const { return eol_ == "\r\n"; }

 private:
  enum class Kind { Blank, Comment, Section, Entry, Other };
  struct Line {
    std::string raw;  // bytes as stored, without the line end
    std::string eol;  // "\r\n", "\n", or "" on a last line without one
    Kind kind = Kind::Other;
    std::string name;   // section or key name, Windows-1252, trimmed
    std::string value;  // text after '=', Windows-1252, untrimmed
    size_t eq = 0;      // offset of '=' in raw
  };

  static Line MakeLine(std::string raw, std::string eol, bool utf8);
  size_t FindSection(std::string_view section) const;  // npos when absent
  size_t SectionEnd(size_t header) const;
  size_t FindEntry(size_t header, std::string_view key) const;
  const Line* FindLine(std::string_view section, std::string_view key) const;
  // Sets `key` to the value already in the file's encoding and quoted.
  Edit Put(std::string_view section, std::string_view key, const std::string& stored);
  std::string Encode(std::string_view cp1252) const;

  std::vector<Line> lines_;
  bool utf8_ = true;
  bool bom_ = false;
  std::string eol_ = "\n";
};

}  // namespace corvil::profile
