// libFuzzer entry for a visit of the demo service. The input is a series of
// steps: a byte whose low 5 bits are the length of the bytes that follow
// and whose high 3 bits the time that passes before they arrive (none, 10
// ms, 100 ms, 1 s, 10 s, 1 min, 10 min, 31 min); the service's timers run
// whenever their time comes.
//
// Checked: what the service sends stays in proportion to what it receives
// (a byte is at most a key, and a key at most a page: "d" on the BBS screen
// is half a megabyte of text);
// a visit always has a page; a visit that is over has no deadline and sends
// nothing more on its own, and one that is not always has one ahead.
#include <chrono>
#include <cstdint>
#include <string>

#include "tests/support/fuzz_support.h"
#include "tools/demo-service/session.h"

namespace {

using corvil::demo::Session;
using corvil::fuzz::Fail;
using namespace std::chrono_literals;

// The largest page the service sends, with room to spare.
constexpr size_t kMaxAnswer = 1u << 20;

void CheckAnswer(const std::string& out, size_t received) {
  if (out.size() > kMaxAnswer * (1 + received))
    Fail("an answer of " + std::to_string(out.size()) + " bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static constexpr std::chrono::milliseconds kSteps[] = {0ms, 10ms, 100ms, 1s,
                                                         10s, 1min, 10min, 31min};
  Session::Clock::time_point now{};
  Session session(Session::Options{}, now);
  CheckAnswer(session.Start(now), 0);
  size_t pos = 0;
  while (pos < size) {
    const uint8_t step = data[pos++];
    const size_t length = std::min<size_t>(step & 31, size - pos);
    const Session::Clock::time_point until = now + kSteps[step >> 5];
    // The timers that come due on the way, in order.
    for (auto next = session.NextDeadline(); next && *next <= until;
         next = session.NextDeadline()) {
      if (*next < now) Fail("a deadline in the past");
      now = *next;
      CheckAnswer(session.Tick(now), 0);
      if (const auto after = session.NextDeadline(); after && *after <= now)
        Fail("a deadline the timer does not move on");
    }
    now = until;
    const std::string out =
        session.Receive(std::string_view(reinterpret_cast<const char*>(data) + pos, length), now);
    CheckAnswer(out, length);
    pos += length;
    if (session.page().empty()) Fail("a visit without a page");
    if (session.Finished()) {
      if (session.NextDeadline()) Fail("a visit that is over still has a deadline");
      if (!session.Tick(now + 1h).empty()) Fail("a visit that is over still sends");
    } else if (!session.NextDeadline()) {
      Fail("a visit without a deadline");
    }
  }
  return 0;
}
