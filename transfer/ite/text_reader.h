// A description (after STX) or an archive's contents (after ACK) read
// straight from the line: printable characters kept, line ends (CR, LF or
// the pair) made CR LF,
// the Videotex sequences around them dropped. The caller feeds the bytes and
// ends the reading after 3 seconds without one.
#pragma once

#include <cstdint>
#include <string>

namespace corvil::ite {

// What the window holds at most. The rest of a longer text is read and
// dropped up to its closing byte: left on the line, it would reach the page
// and its closing byte would open an empty text over the one cut.
constexpr std::size_t kTextStoredMax = 32763;

class TextReader {
 public:
  // `control` is the byte that opened the text (STX or ACK); the same byte
  // again ends it.
  void Start(std::uint8_t control);
  // False once the text has ended (the byte that ended it is taken).
  bool Feed(std::uint8_t byte);
  bool Reading() const { return reading_; }
  void Stop() { reading_ = false; }

  const std::string& Text() const { return text_; }
  std::size_t Stored() const { return text_.size(); }
  // The text stored since the last call.
  std::string TakeNew();

 private:
  void Store(char c);

  std::uint8_t control_ = 0;
  bool reading_ = false;
  bool skipNext_ = false;
  bool skipLine_ = false;
  bool lastWasCr_ = false;
  std::string text_;
  std::size_t shown_ = 0;
};

}  // namespace corvil::ite
