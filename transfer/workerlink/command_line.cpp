#include "transfer/workerlink/command_line.h"

#include <charconv>
#include <cstdio>

#include "resources/ids.h"

namespace corvil::transfer {
namespace {

// One field of the sscanf reading: blanks, then an optionally signed number.
// False when no digits follow; the position then stays where it was.
bool NextNumber(std::string_view& rest, int base, long long& value) {
  std::size_t i = 0;
  while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
  bool negative = false;
  if (i < rest.size() && (rest[i] == '-' || rest[i] == '+')) negative = rest[i++] == '-';
  if (base == 16 && i + 1 < rest.size() && rest[i] == '0' &&
      (rest[i + 1] == 'x' || rest[i + 1] == 'X'))
    i += 2;
  unsigned long long v = 0;
  const auto [end, ec] = std::from_chars(rest.data() + i, rest.data() + rest.size(), v, base);
  if (end == rest.data() + i) return false;
  if (ec == std::errc::result_out_of_range) v = ~0ull;
  value = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
  rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  return true;
}

}  // namespace

const char* ProgramName(WorkerProgram program) {
  switch (program) {
    case WorkerProgram::Dax:
      return "CVILTRNS";
    case WorkerProgram::XyzModem:
      return "CVILXYZM";
    case WorkerProgram::Kermit:
      return "CVILKERM";
    case WorkerProgram::LineProtocol:
      return "CVILOTHR";
    case WorkerProgram::Jpeg:
      return "CVILJPEG";
  }
  return "";
}

std::optional<WorkerProgram> ProgramForProtocol(int protocol) {
  if (protocol == cmd::ProtoDax) return WorkerProgram::Dax;
  if (protocol >= cmd::ProtoXModem && protocol <= cmd::ProtoZModem) return WorkerProgram::XyzModem;
  if (protocol == cmd::ProtoKermit) return WorkerProgram::Kermit;
  if (protocol == cmd::ProtoLine) return WorkerProgram::LineProtocol;
  return std::nullopt;
}

std::string TransferCommandLine(WorkerProgram program, std::uint16_t hostWindow, bool receive,
                                std::uint32_t selector, std::uint32_t offset) {
  char line[64];
  std::snprintf(line, sizeof line, "%s %x %d %x %x", ProgramName(program), hostWindow,
                receive ? 1 : 0, selector, offset);
  return line;
}

std::string JpegCommandLine(std::uint16_t hostWindow, int jpegSend, std::uint32_t selector,
                            std::uint32_t offset) {
  char line[64];
  std::snprintf(line, sizeof line, "%s %x %d %x %x", ProgramName(WorkerProgram::Jpeg), hostWindow,
                jpegSend, selector, offset);
  return line;
}

WorkerArguments ParseWorkerArguments(std::string_view rest) {
  WorkerArguments a;
  long long v = 0;
  if (!NextNumber(rest, 16, v)) return a;
  a.hostWindow = static_cast<std::uint16_t>(v);
  if (!NextNumber(rest, 10, v)) return a;
  a.number = static_cast<int>(v);
  if (!NextNumber(rest, 16, v)) return a;
  a.selector = static_cast<std::uint32_t>(v);
  if (!NextNumber(rest, 16, v)) return a;
  a.offset = static_cast<std::uint32_t>(v);
  return a;
}

std::string SelectorText(std::uint32_t selector) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", selector);
  return text;
}

}  // namespace corvil::transfer
