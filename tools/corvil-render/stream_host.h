// A host that plays a recorded byte stream as a line that closes at its end:
// the next byte is -1 at once there, answers are recorded instead of sent.
// Redraw requests do nothing here; a drawing host derives from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "terminal/host.h"
#include "terminal/terminal.h"
#include "workers/jpeg/photo_decoder.h"

namespace corvil::render {

class StreamHost : public terminal::Host {
 public:
  StreamHost(std::vector<uint8_t> stream, terminal::LineParams line)
      : stream_(std::move(stream)), line_(line) {}

  int NextByte(int) override { return pos_ < stream_.size() ? stream_[pos_++] : -1; }
  bool InputWaiting() override { return pos_ < stream_.size(); }
  terminal::LineParams Line() override { return line_; }
  void Send(const uint8_t* bytes, size_t count) override {
    answers_.insert(answers_.end(), bytes, bytes + count);
  }
  // Decodes the photograph that follows as the JPEG worker does, taking the
  // bytes it pulls (the end of the stream ends the data at once), and hands
  // the picture to PhotoReceiver().
  void PhotoStart(long length) override;

  // Feeds the whole stream to `terminal`, one DecodeByte per byte that the
  // decoder does not take itself.
  void FeedAll(terminal::Terminal& terminal);

  // The page a photograph is placed on: the terminal's, set by FeedAll.
  const terminal::Page* page() const { return page_; }

  const std::vector<uint8_t>& answers() const { return answers_; }
  // The JPEG data of each photograph received, 0xFF 0xD8 first, as the
  // decoder took them.
  const std::vector<std::vector<uint8_t>>& photos() const { return photos_; }

 protected:
  // Where a decoded photograph goes (at the photo position of page()); the
  // default drops it.
  virtual jpeg::PhotoOutput& PhotoReceiver();
  // The worker's end: the receiver's last band.
  virtual void PhotoFinished() {}

 private:
  std::vector<uint8_t> stream_;
  size_t pos_ = 0;
  terminal::LineParams line_;
  std::vector<uint8_t> answers_;
  std::vector<std::vector<uint8_t>> photos_;
  const terminal::Page* page_ = nullptr;
};

// Reads a whole file (empty path: standard input). Returns an error message,
// empty on success.
std::string ReadStream(const std::string& path, std::vector<uint8_t>& bytes);

}  // namespace corvil::render
