// The registered messages between the host and its workers. Every name is
// "Corvil_" followed by a verb-object name; only the numbers that the
// registration gives are used, and the same name gives the same number in
// every program.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvil::transfer {

// The fourteen names without their "Corvil_" prefix.
inline constexpr std::array<std::string_view, 14> kMessageNames = {
    "StartJPEG", "GetByte", "StopJPEG",        "Bitmap",          "PutRow",
    "PutString", "PutByte", "GetUploadName",   "SetUploadName",   "SetName",
    "Start",     "Stop",    "GetDownloadName", "SetDownloadName",
};

// "Corvil_" + name.
std::string MessageName(std::string_view name);
// The number of "Corvil_" + name.
std::uint16_t RegisterTransferMessage(std::string_view name);

// Posted by a transfer worker, once, when its transfer log cannot be
// written; the transfer goes on. Registered besides the fourteen.
inline constexpr std::string_view kLogFailedName = "LogFailed";

// The numbers a program uses; 0 for a message it did not register.
struct MessageNumbers {
  std::uint16_t startJpeg = 0, getByte = 0, stopJpeg = 0, bitmap = 0, putRow = 0;
  std::uint16_t putString = 0, putByte = 0, getUploadName = 0, setUploadName = 0, setName = 0;
  std::uint16_t start = 0, stop = 0, getDownloadName = 0, setDownloadName = 0;
  std::uint16_t logFailed = 0;
};

// All fourteen and LogFailed, as the host registers them.
MessageNumbers RegisterAllMessages();
// The six of every transfer worker and LogFailed, with the three more of the X/Y/ZModem
// worker (PutByte and the two download-name messages) when `xyzExtras`.
MessageNumbers RegisterWorkerMessages(bool xyzExtras);

}  // namespace corvil::transfer
