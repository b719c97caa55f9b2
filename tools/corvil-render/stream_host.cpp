#include "tools/corvil-render/stream_host.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

#include "terminal/photo_data.h"

namespace corvil::render {

void StreamHost::FeedAll(terminal::Terminal& terminal) {
  page_ = &terminal.page;
  while (pos_ < stream_.size()) terminal.decoder.DecodeByte(stream_[pos_++]);
  terminal.page.FlushText();
}

namespace {

// Drops the picture: the bytes are taken all the same.
class DroppedPhoto : public jpeg::PhotoOutput {
 public:
  void Bitmap(const uint8_t*, size_t, size_t) override {}
  void Row(int, const uint8_t*, size_t) override {}
};

}  // namespace

jpeg::PhotoOutput& StreamHost::PhotoReceiver() {
  static DroppedPhoto dropped;
  return dropped;
}

void StreamHost::PhotoStart(long length) {
  // The stream as a line: its end is a silence, which ends the data at once.
  class Input : public jpeg::PhotoInput {
   public:
    explicit Input(StreamHost& host) : host_(host) {}
    int PullByte(int tenths) override {
      const int c = data.Next([this](int) { return host_.NextByte(0); }, tenths);
      if (c >= 0) taken.push_back(static_cast<uint8_t>(c));
      return c;
    }
    terminal::PhotoData data;
    std::vector<uint8_t> taken = {0xFF, 0xD8};

   private:
    StreamHost& host_;
  } input(*this);
  input.data.Start(length);
  jpeg::DecodePhoto(input, PhotoReceiver(), jpeg::GreyLevelsFor(0));
  PhotoFinished();
  // What the data's end looked at goes back to the stream.
  pos_ -= input.data.TakeReturned().size();
  photos_.push_back(std::move(input.taken));
}

std::string ReadStream(const std::string& path, std::vector<uint8_t>& bytes) {
  bytes.clear();
  std::ifstream file;
  std::istream* in = &std::cin;
  if (!path.empty()) {
    file.open(path, std::ios::binary);
    if (!file) return "cannot open " + path + ": " + std::strerror(errno);
    in = &file;
  }
  char buffer[65536];
  while (in->read(buffer, sizeof buffer) || in->gcount() > 0) {
    bytes.insert(bytes.end(), buffer, buffer + in->gcount());
    if (!*in) break;
  }
  if (in->bad() || (!in->eof() && in->fail())) {
    return "cannot read " + (path.empty() ? std::string("standard input") : path) + ": " +
           std::strerror(errno);
  }
  return {};
}

}  // namespace corvil::render
