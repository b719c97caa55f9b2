// A serial device that exists but that the user may not open: besides the
// usual message, corvil names the device and the group whose members may
// open it.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/e2e/harness.h"

namespace corvil::e2e {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// corvil in `dir` with its script, as a user who may not open `device`: as
// root, the user nobody (a pseudo-terminal is root's and its group's only);
// otherwise ourselves, with the device's permissions taken away.
int RunWithoutAccess(const fs::path& dir, const std::string& device, const std::string& script) {
  WriteAll(dir / "script.txt", script);
  const bool root = geteuid() == 0;
  if (root) {
    for (const fs::path& p : {dir, dir / "home"})
      fs::permissions(p, fs::perms::all, fs::perm_options::replace);
  } else {
    chmod(device.c_str(), 0);
  }
  const pid_t pid = fork();
  if (pid < 0) return -2;
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    if (root && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
      _exit(125);
    setenv("CORVIL_HOME", (dir / "home").c_str(), 1);
    setenv("CORVIL_AUTOMATE", "script.txt", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (root) setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    const int err = open("corvil.err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, 2);
    const std::string exe = std::string(CORVIL_RUN_DIR) + "/corvil";
    execl(exe.c_str(), "corvil", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  for (int i = 0; i < 3000 && waitpid(pid, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PortAccess, ADeviceWithoutPermissionNamesItsGroup) {
  LineRun run("port-access");
  ASSERT_TRUE(run.ok());
  const std::string device = fs::canonical(run.line.near_path()).string();
  struct stat st {};
  ASSERT_EQ(stat(device.c_str(), &st), 0);
  const group* g = getgrgid(st.st_gid);
  const std::string owner = g ? g->gr_name : std::to_string(st.st_gid);
  run.Settings(IniFor(device));

  EXPECT_EQ(
      RunWithoutAccess(run.dir, device, "log run.log\nmessage-box ok\nmessage-box ok\nwait 2\n"), 0)
      << run.Read("corvil.err");
  const std::string log = run.Log();
  const size_t usual = log.find("message-box: Aucun port");
  const size_t access =
      log.find("message-box: Vous n'avez pas le droit d'ouvrir " + device +
               ". Pour y avoir accès, ajoutez votre compte au groupe « " + owner + " »");
  EXPECT_NE(usual, std::string::npos) << log;
  EXPECT_NE(access, std::string::npos) << log;
  EXPECT_LT(usual, access) << log;
  EXPECT_NE(log.find("(sudo usermod -aG " + owner + " $USER)"), std::string::npos) << log;
}

}  // namespace
}  // namespace corvil::e2e
