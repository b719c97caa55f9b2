// mdm-sign FILE...: writes into each modem list the check value it needs,
// after the list has been edited by hand.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "comm/mdm_file.h"

namespace {

bool Sign(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "mdm-sign: cannot read %s\n", path.c_str());
    return false;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const std::string out = corvil::comm::SignMdm(bytes);

  // Written beside it first, so that a failed write leaves the list whole.
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  std::error_code ec;
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f << out;
    f.close();
    if (!f) {
      std::fprintf(stderr, "mdm-sign: cannot write %s\n", tmp.c_str());
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::fprintf(stderr, "mdm-sign: cannot replace %s: %s\n", path.c_str(), ec.message().c_str());
    std::filesystem::remove(tmp, ec);
    return false;
  }
  std::printf("%s: ;Id=%04X\n", path.c_str(), corvil::comm::MdmCheckValue(out));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: mdm-sign FILE...\n");
    return 2;
  }
  bool ok = true;
  for (int i = 1; i < argc; ++i) ok = Sign(argv[i]) && ok;
  return ok ? 0 : 1;
}
