// Folder listings that fail part-way. A failing disk or network share makes
// readdir report an error in the middle of a folder; this test binary stands in
// for the C library's readdir so that such a failure can be made on demand.
#include <dirent.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <string>

#include "commands/package_archive.hpp"
#include "commands/project_folders.hpp"
#include "scratch_folder.hpp"

namespace {

// The folder whose listing fails, after how many entries, and how many times in a row.
struct ListingFault {
  std::string folder;
  int after = 0;
  int times = 0;
  // Counts readdir calls on the folder while the fault is armed, so "." and ".." count as entries
  // too.
  int calls = 0;
};
// Global because readdir's signature has no room for it; an empty folder name means no fault.
ListingFault g_fault;

std::string folder_of(DIR* listing) {
  char link[64];
  char target[PATH_MAX];
  // The kernel shows every open descriptor as a link to its path, which gives back the folder's
  // name. readlink adds no terminating NUL, so its result is the length.
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", ::dirfd(listing));
  const ssize_t n = ::readlink(link, target, sizeof target);
  return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

extern "C" struct dirent* readdir(DIR* listing) {
  using Readdir = struct dirent* (*)(DIR*);
  // RTLD_NEXT finds the definition that comes after this one; an ordinary lookup would find this
  // function again and recurse without end.
  static const auto real = reinterpret_cast<Readdir>(::dlsym(RTLD_NEXT, "readdir"));
  if (!g_fault.folder.empty() && g_fault.times > 0 && folder_of(listing) == g_fault.folder) {
    // With after = 3 and times = 1, three calls pass through, the fourth fails, and the fifth
    // carries on with the entry that the failed call did not consume.
    if (g_fault.calls++ >= g_fault.after) {
      --g_fault.times;
      // A null return alone means the end of the folder; errno is what makes it an error.
      errno = EIO;
      return nullptr;
    }
  }
  return real(listing);
}

namespace nuv {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using testing::write_text;

class ListingFaultTest : public ::testing::Test {
 protected:
  // Runs before the scratch member is destroyed, so a fault still armed reaches neither that step
  // nor the next test.
  void TearDown() override { g_fault = {}; }
  void fail_listing(const fs::path& folder, int after, int times) {
    // The kernel reports resolved paths, so a folder reached through a symbolic link would not
    // match without canonical. The folder must already exist.
    g_fault = {fs::canonical(folder).string(), after, times, 0};
  }
  ScratchFolder scratch;
};

TEST_F(ListingFaultTest, ListProjectsSkipsAnEntryItCannotReadAndGoesOn) {
  for (int i = 0; i < 6; ++i) {
    write_text(scratch / ("p" + std::to_string(i)) / "project.json", R"({"meta":{"title":"T)" + std::to_string(i) + "\"}}");
  }
  fail_listing(scratch, 3, 1);
  const auto listed = list_projects({scratch.path().string()});
  ASSERT_TRUE(listed.ok());
  EXPECT_EQ(g_fault.times, 0) << "the fault was never met";
  EXPECT_EQ(listed->size(), 6u);
}

TEST_F(ListingFaultTest, ListProjectsEndsOnAFolderThatKeepsFailingWithWhatItFound) {
  for (int i = 0; i < 4; ++i) write_text(scratch / ("p" + std::to_string(i)) / "project.json", "{}");
  // The very first call fails, so nothing can be found, and 1000 failures in a row make a listing
  // that simply retries stand out.
  fail_listing(scratch, 0, 1000);
  const auto listed = list_projects({scratch.path().string()});
  ASSERT_TRUE(listed.ok());
  EXPECT_TRUE(listed->empty());
}

TEST_F(ListingFaultTest, PackingEndsWithTheFolderAndReasonAndKeepsThePreviousPackage) {
  const fs::path project = scratch / "project";
  const fs::path package = scratch / "out/demo.nuv";
  write_text(project / "project.json", "{}");
  for (int i = 0; i < 5; ++i) write_text(project / "assets" / ("shot" + std::to_string(i) + ".jpg"), "jpeg");
  ASSERT_TRUE(pack_project({project.string(), package.string()}).ok());
  const std::string previous = testing::read_text(package);

  // Armed only now, because the first packing must succeed to leave a package to compare with.
  fail_listing(project / "assets", 3, 1);
  const auto packed = pack_project({project.string(), package.string()});
  EXPECT_EQ(g_fault.times, 0) << "the fault was never met";
  ASSERT_FALSE(packed.ok()) << "a package missing files was reported as made";
  EXPECT_EQ(packed.error(), "assets: Input/output error");
  EXPECT_EQ(testing::read_text(package), previous);
  // An unfinished package under another name would show up here.
  EXPECT_EQ(testing::names_in(package.parent_path()), std::set<std::string>{"demo.nuv"});
}

}  // namespace
}  // namespace nuv
