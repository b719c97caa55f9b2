// The received-data handler on a real pseudo-terminal: the bytes that wait
// in the ring are decoded in one call while nothing else waits, and a
// message that waits is served between two bytes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "comm/port_table.h"
#include "shell/automate/runner.h"
#include "shell/main/automation_target.h"
#include "shell/main/main_display.h"
#include "shell/main/main_loop.h"
#include "shell/main/port_primitives.h"
#include "shell/main/program.h"
#include "shell/main/shell_port_host.h"
#include "shell/main/terminal_host.h"
#include "shell/main/window_proc.h"
#include "shell/settings/startup_settings.h"
#include "tests/support/receive_rig.h"

#include "shell/platform/window_messages.h"

namespace {

using namespace corvil;
using namespace corvil::shell;

// Writes `bytes` on the far end and reads them into the ring, undecoded.
bool Arrive(Rig& rig, const std::string& bytes) {
  if (write(rig.far, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    return false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (BytesAvailable() < bytes.size()) {
    if (std::chrono::steady_clock::now() > end) return false;
    ReadPort();
  }
  return true;
}

// What the probe window saw: the bytes decoded when its message was served.
uint64_t gDecodedAtProbe = 0;
int gProbes = 0;

platform::LResult ProbeProc(platform::Hwnd, uint16_t message, uint16_t, uint32_t) {
  if (message == platform::wm::User + 7) gDecodedAtProbe = P().bytes_decoded, ++gProbes;
  return 0;
}

TEST(ReceivedData, DecodesWhatWaitsInOneCallAndServesAWaitingMessageBetweenTwoBytes) {
  Rig rig;
  ASSERT_TRUE(rig.Open());
  Program& p = rig.program;

  // Nothing else waits: one handler call takes every byte.
  ASSERT_TRUE(Arrive(rig, "abcdefgh"));
  const uint64_t first = p.bytes_decoded;
  PostReceivedData();
  MainLoopStep();
  EXPECT_EQ(p.bytes_decoded - first, 8u);
  EXPECT_EQ(BytesAvailable(), 0u);

  // A message posted after the notification waits: it is served after one
  // byte, and the rest follow it.
  const platform::Hwnd probe = p.queue->CreateWindow(ProbeProc);
  ASSERT_TRUE(Arrive(rig, "ijklmnop"));
  const uint64_t second = p.bytes_decoded;
  PostReceivedData();
  platform::PostMessage(probe, platform::wm::User + 7, 0, 0);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((gProbes == 0 || BytesAvailable() > 0) && std::chrono::steady_clock::now() < end)
    MainLoopStep();
  EXPECT_EQ(gProbes, 1);
  EXPECT_EQ(gDecodedAtProbe - second, 1u);
  EXPECT_EQ(p.bytes_decoded - second, 8u);
  EXPECT_EQ(PageRowText(1).substr(0, 16), "abcdefghijklmnop");
}

}  // namespace
