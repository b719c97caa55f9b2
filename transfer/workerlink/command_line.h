// The command lines that start the workers: "CVILOTHR %x 1 %x %x" and its
// siblings. The fields are the host's main window, the direction (1 receive,
// 0 send; for the JPEG worker its JPEGSend setting in decimal), and the
// selector and offset of the transfer block; the offset is always 0 here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvil::transfer {

enum class WorkerProgram { Dax, XyzModem, Kermit, LineProtocol, Jpeg };

// "CVILTRNS", "CVILXYZM", "CVILKERM", "CVILOTHR", "CVILJPEG".
const char* ProgramName(WorkerProgram program);

// The transfer worker that runs a protocol id (330 DAX, 320 to 325 the
// X/Y/ZModem family, 319 Kermit, 318 the simple line protocol).
std::optional<WorkerProgram> ProgramForProtocol(int protocol);

std::string TransferCommandLine(WorkerProgram program, std::uint16_t hostWindow, bool receive,
                                std::uint32_t selector, std::uint32_t offset = 0);
std::string JpegCommandLine(std::uint16_t hostWindow, int jpegSend, std::uint32_t selector,
                            std::uint32_t offset = 0);

// The arguments as a worker reads them, with "%x %d %x %x": a field that is
// missing or does not parse reads as 0, and so do the fields after it.
struct WorkerArguments {
  std::uint16_t hostWindow = 0;
  int number = 0;
  std::uint32_t selector = 0;
  std::uint32_t offset = 0;
};
WorkerArguments ParseWorkerArguments(std::string_view arguments);

// The selector as the shared-memory layer names it (hexadecimal text).
std::string SelectorText(std::uint32_t selector);

}  // namespace corvil::transfer
