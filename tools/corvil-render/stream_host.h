// A host that plays a recorded byte stream as a line that closes at its end:
// the next byte is -1 at once there, answers are recorded instead of sent.
// Redraw requests do nothing here; a drawing host derives from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "terminal/host.h"
#include "terminal/terminal.h"

namespace corvil::render {

class StreamHost : public terminal::Host {
 public:
  StreamHost(std::vector<uint8_t> stream, terminal::LineParams line)
      : stream_(std::move(stream)), line_(line) {}

  int NextByte(int) override { return pos_ < stream_.size() ? stream_[pos_++] : -1; }
  bool InputWaiting() override { return pos_ < stream_.size(); }
  terminal::LineParams Line() override { return line_; }
  void Send(const uint8_t* bytes, size_t count) override { answers_.insert(answers_.end(), bytes, bytes + count); }
  // Takes the JPEG data that follows, as the photograph worker would: up to
  // and including the end-of-image marker 0xFF 0xD9, or the end of the stream.
  void PhotoStart() override;

  // Feeds the whole stream to `terminal`, one DecodeByte per byte that the
  // decoder does not take itself.
  void FeedAll(terminal::Terminal& terminal);

  const std::vector<uint8_t>& answers() const { return answers_; }
  // Each photograph received, from its 0xFF 0xD8 to its 0xFF 0xD9.
  const std::vector<std::vector<uint8_t>>& photos() const { return photos_; }

 private:
  std::vector<uint8_t> stream_;
  size_t pos_ = 0;
  terminal::LineParams line_;
  std::vector<uint8_t> answers_;
  std::vector<std::vector<uint8_t>> photos_;
};

// Reads a whole file (empty path: standard input). Returns an error message,
// empty on success.
std::string ReadStream(const std::string& path, std::vector<uint8_t>& bytes);

}  // namespace corvil::render
