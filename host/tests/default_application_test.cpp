// Opening an address in the user's default application: a desktop of the
// test's own (its data and configuration folders) names a stand-in viewer
// that writes down what it was started with.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/engine_environment.hpp"
#include "platform/opener.hpp"
#include "scratch_folder.hpp"

namespace nuv {
namespace {

namespace fs = std::filesystem;
using testing::read_text;
using testing::ScratchFolder;
using testing::write_text;

TEST(DefaultApplication, StartsWithTheUsersEnvironmentNotTheEngines) {
  ScratchFolder scratch;
  // Each test runs in its own process, so GLib has not read these folders yet.
  ::setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
  ::setenv("XDG_DATA_DIRS", (scratch / "none").c_str(), 1);
  ::setenv("XDG_CONFIG_DIRS", (scratch / "none").c_str(), 1);
  const fs::path log = scratch / "viewer.log";
  const fs::path viewer = scratch / "bin/viewer";
  write_text(viewer, "#!/bin/sh\necho \"$1 ${NUV_TEST_USERS_OWN-unset} ${NUV_TEST_ENGINE_ONLY-unset}\" > '" + log.string() + ".part'\nmv '" +
                         log.string() + ".part' '" + log.string() + "'\n");
  fs::permissions(viewer, fs::perms::owner_all);
  write_text(scratch / "data/applications/nuv-test-viewer.desktop",
             "[Desktop Entry]\nType=Application\nName=Viewer\nExec=" + viewer.string() + " %u\nMimeType=x-scheme-handler/nuvtest;\n");
  write_text(scratch / "config/mimeapps.list", "[Default Applications]\nx-scheme-handler/nuvtest=nuv-test-viewer.desktop\n");

  ::setenv("NUV_TEST_USERS_OWN", "mine", 1);
  ::unsetenv("NUV_TEST_ENGINE_ONLY");
  set_for_engine("NUV_TEST_USERS_OWN", "engine");
  set_for_engine("NUV_TEST_ENGINE_ONLY", "engine");

  const Status opened = make_desktop_opener()->open("nuvtest://deck");
  ASSERT_TRUE(opened.ok()) << opened.error();
  // Started without waiting: give the viewer a moment.
  for (int i = 0; i < 100 && !fs::exists(log); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(fs::exists(log)) << "the default application was never started";
  EXPECT_EQ(read_text(log), "nuvtest://deck mine unset\n");
}

}  // namespace
}  // namespace nuv
