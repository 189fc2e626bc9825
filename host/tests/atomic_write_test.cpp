/*
 * Runs write_atomically, and save_project in one test, against real files, then checks the
 * returned errno value or error text, the target's content and the names left in the folder. Each
 * test works in its own ScratchFolder, so no files pass from one to the next. Listing the folder
 * after a write is how a forgotten temporary file is caught. The refusals share one parameterised
 * body, while the interrupted save and the folder that takes no new files need conditions set up
 * around the call.
 */
#include "support/atomic_write.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <cstdlib>
#include <ctime>

#include <cerrno>
#include <string>

#include "commands/project_folders.hpp"
#include "file_size_limit.hpp"
#include "scratch_folder.hpp"

namespace nuv {
namespace {

namespace fs = std::filesystem;
using testing::names_in;
using testing::read_text;
using testing::ScratchFolder;
using testing::write_text;

// The mask keeps the set-id and sticky bits as well as rwx and drops the file type, so a regular
// file with st_mode 0100640 compares equal to 0640. If stat fails, the expectation records it and
// the zeroed struct gives 0.
mode_t permission_bits(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  return info.st_mode & 07777;
}

TEST(WriteAtomically, ReplacesTheWholeContentAndKeepsPermissionBits) {
  ScratchFolder folder;
  const fs::path target = folder / "project.json";
  write_text(target, std::string(5000, 'o'));
  // 0640 is not what a new file gets under the common umask 022 (0644), so a replacement that
  // forgot to copy the old mode would show.
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);

  ASSERT_EQ(write_atomically(target, "new"), 0);

  EXPECT_EQ(read_text(target), "new");
  EXPECT_EQ(permission_bits(target), 0640u);
  EXPECT_EQ(names_in(folder.path()), (std::set<std::string>{"project.json"}));
}

TEST(WriteAtomically, NewFileGetsTheUsualPermissions) {
  ScratchFolder folder;
  // The mask can only be read by setting it, so it is set to 022 and put back at once. With a mask
  // of 022 the expected mode is 0666 & ~022 = 0644.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  ASSERT_EQ(write_atomically(folder / "out.pdf", "%PDF"), 0);
  EXPECT_EQ(permission_bits(folder / "out.pdf"), 0666u & ~mask);
}

TEST(WriteAtomically, WritesThroughALinkAndKeepsTheLink) {
  ScratchFolder folder;
  write_text(folder / "real" / "project.json", "old");
  fs::create_directories(folder / "linked");
  fs::create_symlink(folder / "real" / "project.json", folder / "linked" / "project.json");

  ASSERT_EQ(write_atomically(folder / "linked" / "project.json", "new"), 0);

  // is_symlink looks at the link itself. Renaming a new file onto the link's path would turn it
  // into a regular file and leave "old" in the real folder.
  EXPECT_TRUE(fs::is_symlink(folder / "linked" / "project.json"));
  EXPECT_EQ(read_text(folder / "real" / "project.json"), "new");
  EXPECT_EQ(names_in(folder / "real"), (std::set<std::string>{"project.json"}));
}

// One refusal: what to set up before the call and the errno value it must return.
struct RefusedCase {
  std::string name;
  std::string existing;  // "file", "folder" or "" for nothing at the target
  Existing mode;
  bool folder_exists;
  int expected_error;
};

// GoogleTest finds this by argument-dependent lookup. Without it, a failure would print the struct
// as raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class WriteAtomicallyRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(WriteAtomicallyRefuses, LeavesEverythingAsItWas) {
  const RefusedCase& c = GetParam();
  ScratchFolder scratch;
  // "missing" is only a path here and is never created, so the write meets a parent folder that
  // does not exist.
  const fs::path folder = c.folder_exists ? scratch.path() : scratch / "missing";
  const fs::path target = folder / "project.json";
  if (c.existing == "file") write_text(target, "old");
  if (c.existing == "folder") fs::create_directories(target);
  // Taken after the setup, so the comparison below tolerates the prepared target but neither a
  // temporary file nor a newly made "missing" folder.
  const auto before = names_in(scratch.path());

  EXPECT_EQ(write_atomically(target, "new", c.mode), c.expected_error);

  EXPECT_EQ(names_in(scratch.path()), before);
  if (c.existing == "file") {
    EXPECT_EQ(read_text(target), "old");
  }
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation. KeepExisting differs from an ordinary replacement only in its mode: the same
// existing file is overwritten with Existing::replace.
INSTANTIATE_TEST_SUITE_P(Cases, WriteAtomicallyRefuses,
                         ::testing::Values(RefusedCase{"MissingFolder", "", Existing::replace, false, ENOENT},
                                           RefusedCase{"KeepExisting", "file", Existing::keep, true, EEXIST},
                                           RefusedCase{"TargetIsAFolder", "folder", Existing::replace, true, EISDIR}),
                         [](const auto& info) { return info.param.name; });

// The fault the atomic write exists for: the disk refuses more bytes in the
// middle of a save.
TEST(WriteAtomically, AFailedSaveLeavesTheOldDocumentIntactAndNoTemporaryFile) {
  ScratchFolder folder;
  const std::string old_document = R"({"meta":{"title":"Kept"},"cuts":[]})";
  write_text(folder / "project.json", old_document);
  // The padding alone is 1,048,576 bytes against a limit of 65,536, so the write cannot complete,
  // while the old document is far below the limit.
  const std::string new_document = "{\"meta\":{\"title\":\"New\"},\"pad\":\"" + std::string(1 << 20, 'x') + "\"}";

  const std::string answer = testing::answer_under_file_size_limit(64 * 1024, [&] {
    // Success is turned into text too, so an unexpected save shows up as "saved" in the comparison
    // and error() is not read from a good Status.
    const Status saved = save_project({folder.path().string(), new_document});
    return saved.ok() ? std::string("saved") : saved.error();
  });

  // This is the system's message for EFBIG, so the cause has to reach the caller of save_project.
  EXPECT_EQ(answer, "File too large");
  // Compared as a whole: a truncated new document would print a megabyte.
  const std::string kept = read_text(folder / "project.json");
  EXPECT_TRUE(kept == old_document) << "project.json now holds " << kept.size() << " bytes";
  EXPECT_EQ(names_in(folder.path()), (std::set<std::string>{"project.json"}));
}

TEST(WriteAtomically, RemovesTemporaryFilesThatAKilledWriteLeftOnceTheyAreStale) {
  ScratchFolder folder;
  write_text(folder / "project.json", "old");
  // The four names vary one thing at a time: stale and recent differ in age, other_file belongs to
  // another document, and look_alike has capitals in the random part.
  const fs::path stale = folder / ".project.json.abcde12345.tmp";
  const fs::path recent = folder / ".project.json.fghij67890.tmp";
  const fs::path other_file = folder / ".notes.json.abcde12345.tmp";
  const fs::path look_alike = folder / ".project.json.ABCDE12345.tmp";
  for (const fs::path& path : {stale, recent, other_file, look_alike}) write_text(path, "{\"half");
  // utimes takes the access time first and the modification time second. The file named recent is
  // left out below and keeps the time of its creation.
  const struct timeval hour_ago[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
  for (const fs::path& path : {stale, other_file, look_alike}) ASSERT_EQ(::utimes(path.c_str(), hour_ago), 0);

  ASSERT_EQ(write_atomically(folder / "project.json", "new"), 0);

  // Only this file's own leftovers go, and only once no write can still be using them.
  EXPECT_EQ(names_in(folder.path()), (std::set<std::string>{"project.json", ".project.json.fghij67890.tmp",
                                                             ".notes.json.abcde12345.tmp", ".project.json.ABCDE12345.tmp"}));
  EXPECT_EQ(read_text(folder / "project.json"), "new");
}

// A shared folder where the producer may change the document but not add
// files: chattr +i stands in for the folder's permissions, which root ignores.
TEST(WriteAtomically, RewritesInPlaceWhenOnlyTheFileMayBeWritten) {
  ScratchFolder folder;
  const fs::path target = folder / "project.json";
  write_text(target, std::string(5000, 'o'));
  // The immutable flag on a folder stops names being added, renamed or removed, but files already
  // in it can still be written.
  const std::string freeze = "chattr +i '" + folder.path().string() + "' 2>/dev/null";
  if (std::system(freeze.c_str()) != 0) GTEST_SKIP() << "chattr is not available here";
  // Both results are only stored here. An assertion that returned before the thaw would leave a
  // folder that cannot be deleted.
  const int plain = write_atomically(target, "refused");
  const int in_place = write_atomically(target, "short", Existing::replace, WhenFolderRefuses::in_place);
  const std::string thaw = "chattr -i '" + folder.path().string() + "'";
  ASSERT_EQ(std::system(thaw.c_str()), 0);

  // The default refuses with EPERM, so writing in place has to be asked for explicitly.
  EXPECT_EQ(plain, EPERM);
  EXPECT_EQ(in_place, 0);
  EXPECT_EQ(read_text(target), "short");  // no tail of the longer old content
  EXPECT_EQ(names_in(folder.path()), (std::set<std::string>{"project.json"}));
}

}  // namespace
}  // namespace nuv
