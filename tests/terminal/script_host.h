// A host that serves received bytes from a script and records what the
// terminal asks of it: time-outs, answers, commands, and (call_log.h) redraws.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "call_log.h"
#include "terminal/decoder.h"
#include "terminal/host.h"
#include "terminal/page.h"
#include "terminal/row_text.h"

namespace corvil::terminal::testing {

inline std::vector<uint8_t> Bytes(std::initializer_list<int> list) {
  std::vector<uint8_t> v;
  for (int b : list) v.push_back(static_cast<uint8_t>(b));
  return v;
}

inline std::vector<uint8_t> Bytes(const std::string& s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

class ScriptHost : public CallLog<Host> {
 public:
  std::vector<uint8_t> input;
  size_t pos = 0;
  std::vector<int> timeouts;  // every NextByte time-out asked for
  std::vector<uint8_t> sent;
  std::vector<int> commands;
  bool replaying = false;
  bool waiting = false;  // what InputWaiting answers
  LineParams line;
  std::string armed_number;
  int disarmed = 0, beeps = 0, photo_starts = 0, dtr_pulses = 0;
  long photo_length = -1;
  std::vector<int> ite_controls;
  std::vector<int> modes;  // ModeChanged calls
  // Called before every byte is served (invariant checks).
  std::function<void()> on_next;

  int NextByte(int tenths) override {
    timeouts.push_back(tenths);
    if (on_next) on_next();
    if (pos >= input.size()) return -1;
    return input[pos++];
  }
  bool InputWaiting() override { return waiting; }
  bool Replaying() override { return replaying; }
  LineParams Line() override { return line; }
  std::string ArmedCallNumber() override { return armed_number; }
  void DisarmCall() override {
    ++disarmed;
    armed_number.clear();
  }
  void Send(const uint8_t* bytes, size_t count) override {
    sent.insert(sent.end(), bytes, bytes + count);
  }
  void Beep() override { ++beeps; }
  void PostCommand(int command) override { commands.push_back(command); }
  void PulseDtr() override { ++dtr_pulses; }
  void IteControl(uint8_t control) override { ite_controls.push_back(control); }
  void PhotoStart(long length) override {
    ++photo_starts;
    photo_length = length;
  }
  void ModeChanged(int mode) override { modes.push_back(mode); }
};

// A page in `mode` with a decoder, fed from the host's script.
struct Rig {
  explicit Rig(int mode = mode::Videotex40) : page(host, mode), decoder(page, host) {}
  ScriptHost host;
  Page page;
  Decoder decoder;

  // Feeds `bytes` as received: each byte the decoder does not pull itself
  // goes through DecodeByte.
  void Feed(const std::vector<uint8_t>& bytes) {
    host.input.insert(host.input.end(), bytes.begin(), bytes.end());
    while (host.pos < host.input.size()) decoder.DecodeByte(host.input[host.pos++]);
  }
  void Feed(const std::string& s) { Feed(Bytes(s)); }
  std::string Row(int row) const {
    char text[Page::kStorageColumns + 1];
    RowText(page, row, text);
    return text;
  }
  std::string Sent() const { return std::string(host.sent.begin(), host.sent.end()); }
};

}  // namespace corvil::terminal::testing
