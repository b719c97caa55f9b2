// Blocks of memory shared between a program and the programs it starts.
// A block is named by its "selector", a number written in hexadecimal on a
// started program's command line; the program that allocated a block owns
// it, and its mapping stays valid in the others until they close it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corvil::platform {

class SharedBlock {
 public:
  // A zero-filled block of `size` bytes. With `share`, every program started
  // afterwards can open it by its selector; null when memory is short.
  static std::unique_ptr<SharedBlock> Allocate(size_t size, bool share = true);
  // The block a parent program allocated, by the selector text of the command
  // line; null when the selector names no such block or it is smaller than
  // `minSize`.
  static std::unique_ptr<SharedBlock> Open(std::string_view selector, size_t minSize = 1);

  ~SharedBlock();
  SharedBlock(const SharedBlock&) = delete;
  SharedBlock& operator=(const SharedBlock&) = delete;

  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  bool owner() const { return fd_ >= 0; }
  // 0 for a block that is not shared or was opened from another program.
  uint32_t selector() const { return selector_; }

 private:
  SharedBlock(uint8_t* data, size_t size, int fd, uint32_t selector)
      : data_(data), size_(size), fd_(fd), selector_(selector) {}

  uint8_t* data_;
  size_t size_;
  int fd_;
  uint32_t selector_;
};

// The descriptors a started program inherits so that it can open the blocks.
std::vector<int> SharedBlockDescriptors();

}  // namespace corvil::platform
