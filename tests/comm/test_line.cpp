#include "tests/comm/test_line.h"

#include <cstdio>

namespace corvil::comm::testing {

std::string TestLine::Printable(std::string_view bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<uint8_t>(bytes[i]);
    char hex[32];
    if (c == 0) {
      size_t n = 0;
      while (i + n < bytes.size() && bytes[i + n] == '\0') ++n;
      if (n > 1) {
        std::snprintf(hex, sizeof hex, "<00*%zu>", n);
        out += hex;
        i += n;
        continue;
      }
    }
    if (c > 0x20 && c < 0x7F && c != '<') {
      out.push_back(static_cast<char>(c));
    } else {
      std::snprintf(hex, sizeof hex, "<%02X>", c);
      out += hex;
    }
    ++i;
  }
  return out;
}

void TestLine::Event(std::string what) {
  trace.push_back("@" + std::to_string(now) + " " + what);
  last_was_byte_ = false;
}

void TestLine::WriteByte(uint8_t byte) {
  const std::string one(1, static_cast<char>(byte));
  const std::string head = "@" + std::to_string(now) + " w ";
  if (last_was_byte_ && trace.back().starts_with(head)) {
    trace.back() += Printable(one);
    return;
  }
  Event("w " + Printable(one));
  last_was_byte_ = true;
}

void TestLine::WriteBytes(std::string_view bytes) { Event("b " + Printable(bytes)); }

void TestLine::Receive(int64_t at_ms, std::string_view bytes) {
  for (const char c : bytes) pending_.emplace_back(at_ms, static_cast<uint8_t>(c));
}

void TestLine::Stream(int64_t from_ms, int64_t every_ms, uint8_t byte) {
  stream_next_ = from_ms;
  stream_every_ = every_ms;
  stream_byte_ = byte;
}

int TestLine::Take(int64_t deadline) {
  const bool have_pending = !pending_.empty() && pending_.front().first <= deadline;
  const bool have_stream = stream_next_ >= 0 && stream_next_ <= deadline;
  if (have_pending && (!have_stream || pending_.front().first <= stream_next_)) {
    const auto [at, byte] = pending_.front();
    pending_.pop_front();
    now = std::max(now, at);
    return byte;
  }
  if (have_stream) {
    now = std::max(now, stream_next_);
    stream_next_ += stream_every_;
    return stream_byte_;
  }
  return -1;
}

int TestLine::NextByte(int tenths) {
  last_was_byte_ = false;
  if (on_wait) on_wait(now);
  if (quitting) return Take(now);
  // Without a time-out the line would wait for ever; here it gives up after
  // a minute, so that a faulty caller fails instead of hanging the test.
  const int64_t deadline = now + (tenths > 0 ? tenths * 100 : 60000);
  const int byte = Take(deadline);
  if (byte < 0) now = deadline;
  return byte;
}

void TestLine::Wait(int tenths) {
  last_was_byte_ = false;
  if (on_wait) on_wait(now);
  if (!quitting) now += tenths * 100;
}

std::string TestLine::Text(int id) {
  const auto it = strings.find(id);
  return it == strings.end() ? std::string() : it->second;
}

}  // namespace corvil::comm::testing
