// Revealing a file when the file manager is not running yet: the session bus
// starts it on demand. A private bus with an activatable stand-in plays the desktop.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/opener.hpp"
#include "scratch_folder.hpp"

// POSIX leaves this declaration to the program; it hands the test's own environment to the spawned
// daemon.
extern char** environ;

namespace nuv {
namespace {

namespace fs = std::filesystem;
using testing::read_text;
using testing::ScratchFolder;
using testing::write_text;

// Owns a dbus-daemon child process whose configuration, service file and socket all lie in the
// given folder. The folder must outlive the object, so the test declares its ScratchFolder first.
class PrivateSessionBus {
 public:
  explicit PrivateSessionBus(const fs::path& folder) {
    // The reference is bound to the member, not to a temporary, so running() later checks the same
    // path.
    const fs::path& socket = socket_ = folder / "bus";
    write_text(folder / "services/org.freedesktop.FileManager1.service",
               "[D-BUS Service]\nName=org.freedesktop.FileManager1\nExec=" +
                   (fs::path(NUV_BUILD_DIR) / "tests/nuv_fake_file_manager").string() + " " +
                   (folder / "shown.log").string() + "\n");
    write_text(folder / "session.conf",
               "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:path=" + socket.string() + "</listen>"
               "<servicedir>" + (folder / "services").string() + "</servicedir>"
               "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "<allow own=\"*\"/></policy></busconfig>\n");
    const std::string config = "--config-file=" + (folder / "session.conf").string();
    // With --nofork the daemon stays the process that was spawned, so daemon_ is the pid the
    // destructor must stop and reap.
    char* argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>(config.c_str()), const_cast<char*>("--nofork"),
                    nullptr};
    // On failure the pid is set back to 0, which skips the wait below, makes running() false and
    // leaves the destructor nothing to kill.
    if (::posix_spawnp(&daemon_, "dbus-daemon", nullptr, nullptr, argv, environ) != 0) daemon_ = 0;
    // Waits at most 400 times 50 ms, that is 20 seconds, and ends as soon as the socket appears.
    for (int i = 0; i < 400 && daemon_ != 0 && !fs::exists(socket); ++i) {  // a loaded machine starts slowly
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    address_ = "unix:path=" + socket.string();
  }
  ~PrivateSessionBus() {
    if (daemon_ != 0) {
      ::kill(daemon_, SIGTERM);
      ::waitpid(daemon_, nullptr, 0);
    }
  }
  bool running() const { return daemon_ != 0 && fs::exists(socket_); }
  const std::string& address() const { return address_; }

 private:
  pid_t daemon_ = 0;
  fs::path socket_;
  std::string address_;
};

TEST(Reveal, StartsTheFileManagerOnDemandAndShowsTheFileSelected) {
  ScratchFolder scratch;
  PrivateSessionBus bus(scratch.path());
  ASSERT_TRUE(bus.running()) << "dbus-daemon could not be started";
  // Each test runs in its own process, so no earlier connection to another bus is cached.
  ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
  // The space and the two Chinese characters make the expected URI depend on percent-encoding.
  const fs::path shot = scratch / "exports/deck 分鏡.pdf";
  write_text(shot, "%PDF");

  const Status revealed = make_desktop_opener()->reveal(shot.string());
  ASSERT_TRUE(revealed.ok()) << revealed.error();
  ASSERT_TRUE(fs::exists(scratch / "shown.log")) << "the file manager was never asked to show the file";
  EXPECT_EQ(read_text(scratch / "shown.log"), "file://" + (scratch / "exports").string() + "/deck%20%E5%88%86%E9%8F%A1.pdf\n");
}

}  // namespace
}  // namespace nuv
