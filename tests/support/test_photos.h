// The photographs the build makes for the tests (tests/workers/jpeg): the
// JPEG files, and djpeg's dithered greys of each as binary PGM.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace corvil::testing {

// A file of the photographs' folder, whole (empty when missing).
inline std::string ReadTestPhoto(const std::string& name) {
  std::ifstream in(std::string(CORVIL_TEST_PHOTOS) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct GreyPicture {
  int width = 0, height = 0;
  std::string pixels;
  uint8_t At(int x, int y) const {
    return static_cast<uint8_t>(pixels[static_cast<size_t>(y) * width + x]);
  }
};

// One of djpeg's PGM files.
inline GreyPicture ReadTestPgm(const std::string& name) {
  std::istringstream in(ReadTestPhoto(name));
  std::string magic;
  int max = 0;
  GreyPicture g;
  in >> magic >> g.width >> g.height >> max;
  in.get();
  g.pixels.assign(std::istreambuf_iterator<char>(in), {});
  return g;
}

}  // namespace corvil::testing
