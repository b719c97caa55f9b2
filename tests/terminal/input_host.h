// A host for the keyboard and the clickable words that records, in order,
// every byte written and every other call.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "terminal/clickable_words.h"
#include "terminal/decoder.h"
#include "terminal/host.h"
#include "terminal/keyboard.h"
#include "terminal/page.h"

namespace corvil::terminal::testing {

class InputHost : public KeyboardHost, public WordHost {
 public:
  // Line and program state.
  int data_bits = 8;
  int modem_type = modem::Hayes;
  bool carrier = true;
  bool replaying = false;
  bool transfer = false;
  bool picture = false;
  int cell_width = 8, cell_height = 10;

  std::string sent;                // every byte written
  std::vector<std::string> calls;  // everything, bytes as "b XX", in order
  int carrier_asked = 0;

  void WriteByte(uint8_t byte) override {
    sent += static_cast<char>(byte);
    char text[8];
    std::snprintf(text, sizeof text, "b %02X", byte);
    calls.push_back(text);
  }
  void SendBreak() override { calls.push_back("break"); }
  int DataBits() override { return data_bits; }
  int ModemType() override { return modem_type; }
  bool CarrierPresent() override {
    ++carrier_asked;
    return carrier;
  }
  void RecordPage(int command) override { calls.push_back("record " + std::to_string(command)); }
  void WritePageMarker() override { calls.push_back("marker"); }
  bool Replaying() override { return replaying; }
  void ReplayCommand(int command) override { calls.push_back("replay " + std::to_string(command)); }

  int CellWidth() override { return cell_width; }
  int CellHeight() override { return cell_height; }
  bool TransferRunning() override { return transfer; }
  bool PictureShown() override { return picture; }
  void Beep() override { calls.push_back("beep"); }
  void PostCommand(int command) override { calls.push_back("post " + std::to_string(command)); }
  void ShowHighlight(const PixelRect& r) override { calls.push_back("show " + Rect(r)); }
  void HideHighlight(const PixelRect& r) override { calls.push_back("hide " + Rect(r)); }
  void ConfinePointer() override { calls.push_back("confine"); }
  void ReleasePointer() override { calls.push_back("release"); }

  // The calls other than bytes, in order.
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const std::string& c : calls)
      if (c.rfind("b ", 0) != 0) out.push_back(c);
    return out;
  }
  void Clear() {
    sent.clear();
    calls.clear();
  }

  static std::string Rect(const PixelRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
  }
};

// The page's side of the host: received bytes from a script, redraw
// requests go nowhere.
class ScreenScript : public Host {
 public:
  std::vector<uint8_t> input;
  size_t pos = 0;
  int NextByte(int) override { return pos < input.size() ? input[pos++] : -1; }
};

// A page of `mode` with its decoder, keyboard and clickable words.
struct InputRig {
  explicit InputRig(int mode = mode::Videotex40)
      : page(screen, mode),
        decoder(page, screen),
        keyboard(page, host),
        words(page, keyboard, host) {}
  ScreenScript screen;
  InputHost host;
  Page page;
  Decoder decoder;
  Keyboard keyboard;
  ClickableWords words;

  // Decodes `bytes` as received.
  void Feed(const std::string& bytes) {
    screen.input.insert(screen.input.end(), bytes.begin(), bytes.end());
    while (screen.pos < screen.input.size()) decoder.DecodeByte(screen.input[screen.pos++]);
  }
};

}  // namespace corvil::terminal::testing
