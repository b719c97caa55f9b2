// Progress reports of a DAX transfer. Each one is a round trip to the host,
// and the Parts' rhythm (several per line) would cost more than the packet
// itself on a fast line: a count goes to the host when 50 ms have passed
// since the last, a new name at once, and the last count before any wait
// that may be long (the transfer's end).
#pragma once

#include <cstdint>
#include <string>

#include "workers/engine/engine_link.h"

namespace corvil::dax {

class Progress {
 public:
  explicit Progress(worker::EngineLink& link) : link_(link) {}

  // `name` " " keeps the name shown.
  void Report(long done, long total, const std::string& name = " ");
  // The count held back, if any.
  void Flush();

 private:
  static constexpr std::uint32_t kEveryMs = 50;

  worker::EngineLink& link_;
  bool held_ = false;
  bool reported_ = false;
  long done_ = 0, total_ = 0;
  std::uint32_t last_ = 0;
};

}  // namespace corvil::dax
