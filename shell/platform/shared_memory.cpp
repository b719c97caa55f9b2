#include "shell/platform/shared_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <mutex>

namespace corvil::platform {
namespace {

// The name every block carries, checked by Open so that a selector cannot
// make a program map some other descriptor it inherited.
constexpr const char* kBlockName = "corvil-block";

std::mutex gMutex;
std::vector<int> gShared;

}  // namespace

std::unique_ptr<SharedBlock> SharedBlock::Allocate(size_t size, bool share) {
  if (size == 0) return nullptr;
  const int fd = memfd_create(kBlockName, MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
    close(fd);
    return nullptr;
  }
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  if (share) {
    std::lock_guard<std::mutex> lock(gMutex);
    gShared.push_back(fd);
  }
  return std::unique_ptr<SharedBlock>(
      new SharedBlock(static_cast<uint8_t*>(p), size, fd, share ? static_cast<uint32_t>(fd) : 0));
}

std::unique_ptr<SharedBlock> SharedBlock::Open(std::string_view selector, size_t minSize) {
  unsigned value = 0;
  const auto [end, ec] =
      std::from_chars(selector.data(), selector.data() + selector.size(), value, 16);
  if (ec != std::errc() || end != selector.data() + selector.size() || value < 3 || value > 65535)
    return nullptr;
  const int fd = static_cast<int>(value);
  char link[64] = {};
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = readlink(path.c_str(), link, sizeof link - 1);
  const std::string expected = std::string("/memfd:") + kBlockName;
  if (n <= 0 ||
      std::string_view(link, static_cast<size_t>(n)).substr(0, expected.size()) != expected)
    return nullptr;
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_size <= 0 || static_cast<size_t>(st.st_size) < minSize)
    return nullptr;
  const size_t size = static_cast<size_t>(st.st_size);
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) return nullptr;
  // The mapping keeps the block; the descriptor is not needed any more and
  // must not reach the programs this one starts.
  close(fd);
  return std::unique_ptr<SharedBlock>(new SharedBlock(static_cast<uint8_t*>(p), size, -1, 0));
}

SharedBlock::~SharedBlock() {
  munmap(data_, size_);
  if (fd_ >= 0) {
    std::lock_guard<std::mutex> lock(gMutex);
    std::erase(gShared, fd_);
    close(fd_);
  }
}

std::vector<int> SharedBlockDescriptors() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gShared;
}

}  // namespace corvil::platform
