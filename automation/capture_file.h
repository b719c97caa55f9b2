// The capture file: the received stream copied byte for byte, with the page
// marker 0xFF 0xFF wherever the user ended a page. No header, no escaping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace corvil::automation {

constexpr unsigned char kPageMarker[2] = {0xFF, 0xFF};

class CaptureFile {
 public:
  // Appends to the file or empties it. 0 on success, else the string number
  // of the failure: str::CannotUpdateFile (append) or str::CannotCreateFile.
  int Open(const std::filesystem::path& path, bool append);
  void Close();
  bool IsOpen() const { return out_.is_open(); }

  // Written at once: what is in the file survives a crash of the program.
  // Write errors are not reported (the capture goes on).
  void Write(const uint8_t* bytes, size_t n);
  void WriteMarker() { Write(kPageMarker, sizeof kPageMarker); }

 private:
  std::ofstream out_;
};

}  // namespace corvil::automation
