// The reference: libvterm's screen layer on the same ANSI bytes, written in
// 4 KiB blocks as a terminal program reads them from its line, 80 x 25.
// Once without screen callbacks, once with the callbacks a program that
// draws sets (damage merged by scroll, moves, cursor, properties, bell,
// scrollback), flushing the damage after every block.
#include <benchmark/benchmark.h>
#include <vterm.h>

#include <algorithm>

#include "bench/terminal/streams.h"

namespace corvil::bench {
namespace {

constexpr size_t kStreamBytes = size_t{8} << 20;
constexpr size_t kWriteBytes = 4096;

struct Seen {
  long damage = 0, moves = 0, cursor = 0, props = 0, bells = 0, lines = 0;
};

int Damage(VTermRect, void* user) { return ++static_cast<Seen*>(user)->damage, 1; }
int MoveRect(VTermRect, VTermRect, void* user) { return ++static_cast<Seen*>(user)->moves, 1; }
int MoveCursor(VTermPos, VTermPos, int, void* user) {
  return ++static_cast<Seen*>(user)->cursor, 1;
}
int SetTermProp(VTermProp, VTermValue*, void* user) { return ++static_cast<Seen*>(user)->props, 1; }
int Bell(void* user) { return ++static_cast<Seen*>(user)->bells, 1; }
int PushLine(int, const VTermScreenCell*, void* user) {
  return ++static_cast<Seen*>(user)->lines, 1;
}

const VTermScreenCallbacks kCallbacks = {
    Damage, MoveRect, MoveCursor, SetTermProp, Bell, nullptr, PushLine, nullptr,
};

void Screen(benchmark::State& state, bool callbacks) {
  static const auto stream = AnsiStream(kStreamBytes);
  VTerm* vt = vterm_new(25, 80);
  vterm_set_utf8(vt, 0);
  VTermScreen* screen = vterm_obtain_screen(vt);
  Seen seen;
  if (callbacks) {
    vterm_screen_set_callbacks(screen, &kCallbacks, &seen);
    vterm_screen_set_damage_merge(screen, VTERM_DAMAGE_SCROLL);
  }
  vterm_screen_reset(screen, 1);
  const char* bytes = reinterpret_cast<const char*>(stream.data());
  for (auto _ : state) {
    for (size_t pos = 0; pos < stream.size(); pos += kWriteBytes) {
      vterm_input_write(vt, bytes + pos, std::min(kWriteBytes, stream.size() - pos));
      if (callbacks) vterm_screen_flush_damage(screen);
    }
    benchmark::DoNotOptimize(seen);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
  vterm_free(vt);
}

void BM_LibvtermScreen(benchmark::State& state) { Screen(state, false); }
void BM_LibvtermScreenCallbacks(benchmark::State& state) { Screen(state, true); }

BENCHMARK(BM_LibvtermScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibvtermScreenCallbacks)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvil::bench
