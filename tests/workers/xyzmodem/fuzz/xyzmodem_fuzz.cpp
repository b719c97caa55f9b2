// libFuzzer entry for the X/Y/ZModem engines, both ways. The first input
// byte chooses the protocol (320 + bits 0-2 modulo 6), the direction (bit 7:
// receive) and the line speed (bits 3-4: 1200, 9600, 38400, 115200 bit/s);
// when sending, the second byte is the size of the file sent, in blocks of
// 97 bytes. The rest is what the peer sends.
//
// Checked: the engine ends once the input is spent and the user cancels;
// the log starts and ends with its frame; every received file lands in the
// work directory under a plain name, and nothing is written anywhere else.
#include <cstdint>
#include <fstream>
#include <string>

#include "tests/support/fuzz_support.h"
#include "workers/xyzmodem/transfer.h"

namespace {

using corvil::fuzz::Fail;

const corvil::fuzz::Sandbox& Box() {
  static const corvil::fuzz::Sandbox box("xyzmodem-fuzz");
  return box;
}

void CheckLog(const std::string& log, const std::string& work) {
  if (log.rfind("Download ", 0) != 0 && log.rfind("Upload ", 0) != 0)
    Fail("log without its first line: " + log);
  const size_t last = log.rfind("terminated at ");
  if (last == std::string::npos || log.find("\r\n", last) != log.size() - 2)
    Fail("log without its end line: " + log);
  const std::string label = "\tFull path name : ";
  for (size_t at = log.find(label); at != std::string::npos; at = log.find(label, at + 1)) {
    const size_t start = at + label.size();
    const std::string path = log.substr(start, log.find("\r\n", start) - start);
    const std::string name =
        path.substr(0, work.size() + 1) == work + "/" ? path.substr(work.size() + 1) : "";
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
      Fail("a file received outside the work directory: " + path);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const corvil::fuzz::Sandbox& box = Box();
  static constexpr long kSpeeds[] = {1200, 9600, 38400, 115200};
  corvil::xyzmodem::TransferParams params;
  params.protocol = 320 + (data[0] & 7) % 6;
  params.receive = data[0] & 0x80;
  params.lineSpeed = kSpeeds[(data[0] >> 3) & 3];
  size_t skip = 1;
  std::string upload;
  if (!params.receive) {
    const int blocks = size > 1 ? data[1] : 0;
    skip = size > 1 ? 2 : 1;
    upload = "F" + std::to_string(blocks) + ".BIN";
    const std::filesystem::path file = box.root() / "send" / upload;
    if (!std::filesystem::exists(file)) {
      std::filesystem::create_directories(file.parent_path());
      std::ofstream out(file, std::ios::binary);
      for (int i = 0; i < blocks * 97; ++i) out.put(static_cast<char>(i * 7 + (i >> 8)));
    }
  }
  corvil::fuzz::FuzzLink link(data + skip, size - skip, box.work().string());
  link.upload_dir = (box.root() / "send").string();
  link.upload_name = upload;
  link.download_name = "xmodem.dat";
  corvil::xyzmodem::runTransfer(link, params);
  CheckLog(link.log, box.work().string());
  box.CheckAndEmpty();
  return 0;
}
