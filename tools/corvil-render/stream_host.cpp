#include "tools/corvil-render/stream_host.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

namespace corvil::render {

void StreamHost::FeedAll(terminal::Terminal& terminal) {
  while (pos_ < stream_.size()) terminal.decoder.DecodeByte(stream_[pos_++]);
  terminal.page.FlushText();
}

void StreamHost::PhotoStart() {
  std::vector<uint8_t> jpeg = {0xFF, 0xD8};
  while (pos_ < stream_.size()) {
    jpeg.push_back(stream_[pos_++]);
    if (jpeg.size() >= 4 && jpeg[jpeg.size() - 2] == 0xFF && jpeg.back() == 0xD9) break;
  }
  photos_.push_back(std::move(jpeg));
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
    return "cannot read " + (path.empty() ? std::string("standard input") : path) + ": " + std::strerror(errno);
  }
  return {};
}

}  // namespace corvil::render
