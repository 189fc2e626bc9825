/*
 * Exercises pack_project and unpack_project on real folders and archives. Projects are packed and
 * then read back by unpack_project or by outside tools (python3, unzip, 7z), while hand-built
 * archives feed the unpacker names, flags, methods and sizes that the packer would not produce.
 * Results are judged by comparing whole folder trees as maps from relative path to content, so an
 * extra file fails a test just as a missing one does. Failure cases also check what stays on disk:
 * the previous package, the target folder and the files outside it.
 */
#include "commands/package_archive.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "crafted_zip.hpp"
#include "scratch_folder.hpp"

namespace nuv {
namespace {

namespace fs = std::filesystem;
using testing::CraftedEntry;
using testing::ScratchFolder;
using testing::craft_zip;
using testing::read_text;
using testing::write_text;

// The title lies outside ASCII, so byte comparisons of the document also cover multi-byte text.
constexpr char kProject[] = R"({"meta":{"title":"測試"}})";

// Every regular file below a folder, by relative path; hidden ones only when asked.
std::map<std::string, std::string> files_below(const fs::path& root, bool with_hidden = true) {
  std::map<std::string, std::string> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const bool hidden = it->path().filename().string().front() == '.';
    if (hidden && !with_hidden) {
      // Skipping the entry alone would still let the iterator descend, and files with ordinary
      // names inside a hidden folder would be listed.
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    // Folders are not recorded, so a leftover empty folder does not show in this map. The type
    // check follows links, so a link to a file counts as that file.
    if (it->is_regular_file()) files[fs::relative(it->path(), root).string()] = read_text(it->path());
  }
  return files;
}

// The exit code and the combined output of a shell command; status is -1 when the command could
// not be started or did not exit normally.
struct Output {
  int status;
  std::string text;
};

// The command goes through the shell, so callers can use && and pipes. The appended redirection
// binds to the last command in such a chain, so stderr of the earlier ones is not captured.
Output run(const std::string& command) {
  Output out{-1, ""};
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.text.append(buffer, n);
  // The pipe has been read to its end by now, so the child cannot be stuck on a full pipe while
  // pclose waits for it.
  const int status = ::pclose(pipe);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

// Single quotes keep spaces and other shell characters literal; the path itself must not contain a
// single quote.
std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The fixed seed gives the same bytes on every run, so a failure can be repeated. Such data hardly
// compresses, which makes Deflate output about as large as its input.
std::string random_bytes(std::size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(generator());
  return bytes;
}

// A project with what real ones hold: the document, media in nested folders,
// names in several scripts, an empty file, and hidden clutter to leave out.
void make_project(const fs::path& dir) {
  write_text(dir / "project.json", kProject);
  // 716813 bytes, an odd size that does not end on a round buffer boundary.
  write_text(dir / "assets/clip_1700000000000.mp4", random_bytes(700 * 1024 + 13, 1));
  write_text(dir / "assets/鏡頭 01.jpg", random_bytes(5000, 2));
  // The opposite of the random media: 300003 bytes that shrink to very little, with a distinct
  // ending that shows up a lost tail.
  write_text(dir / "assets/nested/deeper/café.txt", std::string(300000, 'a') + "end");
  write_text(dir / "assets/nested/empty.bin", "");
  write_text(dir / "notes.txt", "call sheet draft\n");
  write_text(dir / ".DS_Store", "junk");
  write_text(dir / ".cache/thumb.jpg", "junk");
  // inside.txt has an ordinary name, so it stays out only if the hidden folder above it is skipped
  // as a whole.
  write_text(dir / "assets/.hidden/inside.txt", "junk");
}

class PackageTest : public ::testing::Test {
 protected:
  // Must stay the first member: the three paths below are initialised from it, in order of
  // declaration.
  ScratchFolder scratch;
  fs::path project = scratch / "project";
  // The folder out is not created here, so tests that pack straight away also require pack_project
  // to create the missing parent.
  fs::path package = scratch / "out/demo.nuv";
  fs::path target = scratch / "target";
};

TEST_F(PackageTest, RoundTripReproducesEveryVisibleFile) {
  make_project(project);
  ASSERT_TRUE(pack_project({project.string(), package.string()}).ok());
  const auto unpacked = unpack_project({package.string(), target.string()});
  ASSERT_TRUE(unpacked.ok()) << unpacked.error();

  const auto expected = files_below(project, /*with_hidden=*/false);
  // The document, notes.txt, the clip, the image, café.txt and empty.bin. Without this count, a
  // helper that found nothing would compare two empty maps and pass.
  EXPECT_EQ(expected.size(), 6u);
  EXPECT_EQ(files_below(target), expected);
}

TEST_F(PackageTest, EntriesFollowTheFolderWalkAndReadCleanlyElsewhere) {
  make_project(project);
  ASSERT_TRUE(pack_project({project.string(), package.string()}).ok());

  // Depth-first, each folder in the order the system lists it, a folder's files where it is met.
  std::vector<std::string> expected;
  // A std::function, because the lambda has to call itself by name. It relies on the system
  // listing an unchanged folder in the same order each time, which lets it predict the order of
  // the entries. Folders add only a prefix and no entry of their own.
  std::function<void(const fs::path&, const std::string&)> walk = [&](const fs::path& folder, const std::string& prefix) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name.front() == '.') continue;
      if (entry.is_directory()) {
        walk(entry.path(), prefix + name + "/");
      } else {
        expected.push_back(prefix + name);
      }
    }
  };
  walk(project, "");

  // Python's reader checks what the package promises: Deflate, the 1980 epoch in
  // both headers, bit 11 only for names beyond ASCII, no extras, no ZIP64.
  const fs::path script = scratch / "check.py";
  // The end record without a comment is 22 bytes and a ZIP64 locator would be the 20 bytes before
  // it, hence the slices at -22 and -42. The local header is unpacked separately because zipfile
  // reports the central one. Its date 0x21 is year 0 after 1980, month 1 (1 shifted left by 5, so
  // 32) and day 1, together 33.
  write_text(script, R"(
import struct, sys, zipfile
path = sys.argv[1]
raw = open(path, 'rb').read()
assert raw[-22:-18] == b'PK\x05\x06', 'end record is not last: comment or ZIP64'
assert raw[-42:-38] != b'PK\x06\x07', 'ZIP64 locator present'
with zipfile.ZipFile(path) as z:
    assert z.testzip() is None
    assert z.comment == b''
    for i in z.infolist():
        assert i.compress_type == zipfile.ZIP_DEFLATED, i.filename
        assert i.date_time == (1980, 1, 1, 0, 0, 0), i.filename
        beyond_ascii = any(ord(c) > 127 for c in i.filename)
        assert i.flag_bits == (0x800 if beyond_ascii else 0), (i.filename, hex(i.flag_bits))
        assert i.extra == b'', i.filename
        assert not i.filename.endswith('/'), i.filename
        sig, _, flags, method, time, date = struct.unpack_from('<IHHHHH', raw, i.header_offset)
        assert (sig, flags, method, time, date) == (0x04034b50, i.flag_bits, 8, 0, 0x21), i.filename
    print('\n'.join(i.filename for i in z.infolist()))
)");
  const auto python = run("python3 " + quoted(script) + " " + quoted(package));
  ASSERT_EQ(python.status, 0) << python.text;
  std::string listing;
  // One newline after each name, matching what print adds to the joined names in the script.
  for (const auto& name : expected) listing += name + "\n";
  EXPECT_EQ(python.text, listing);

  // Two further readers test the same package; each must exit with 0 and also print its own
  // success line.
  const auto info_zip = run("unzip -t " + quoted(package));
  EXPECT_EQ(info_zip.status, 0) << info_zip.text;
  EXPECT_NE(info_zip.text.find("No errors detected"), std::string::npos) << info_zip.text;
  const auto seven_zip = run("7z t " + quoted(package));
  EXPECT_EQ(seven_zip.status, 0) << seven_zip.text;
  EXPECT_NE(seven_zip.text.find("Everything is Ok"), std::string::npos) << seven_zip.text;
}

TEST_F(PackageTest, EmptyAssetsFolderLeavesOnlyTheDocument) {
  write_text(project / "project.json", kProject);
  fs::create_directories(project / "assets");
  ASSERT_TRUE(pack_project({project.string(), package.string()}).ok());
  // With -Z1, unzip prints bare entry names, one per line, so an entry for the empty folder would
  // appear as an extra line.
  const auto listing = run("unzip -Z1 " + quoted(package));
  EXPECT_EQ(listing.text, "project.json\n");
}

TEST_F(PackageTest, FolderWithoutDocumentIsRefusedAndNothingIsCreated) {
  write_text(project / "assets/a.jpg", "x");
  const auto packed = pack_project({project.string(), package.string()});
  ASSERT_FALSE(packed.ok());
  EXPECT_EQ(packed.error(), "這個資料夾不是案子（沒有 project.json）");
  EXPECT_FALSE(fs::exists(package));
}

TEST_F(PackageTest, UnwritableDestinationNamesThePath) {
  write_text(project / "project.json", kProject);
  fs::create_directories(package);  // a folder stands where the package should go
  const auto packed = pack_project({project.string(), package.string()});
  ASSERT_FALSE(packed.ok());
  // The reason after the path is the system's text for EISDIR, so the error of the failed system
  // call has to reach the message.
  EXPECT_EQ(packed.error(), "建立 " + package.string() + " 失敗：Is a directory");
}

TEST_F(PackageTest, FailedPackKeepsThePreviousPackage) {
  write_text(project / "project.json", kProject);
  ASSERT_TRUE(pack_project({project.string(), package.string()}).ok());
  // Kept as bytes, so that the check after the failed attempt proves the old package untouched and
  // not just present.
  const std::string previous = read_text(package);

  // A sparse file of 4 GiB: no ZIP entry without ZIP64 can hold it.
  {
    const fs::path huge = project / "assets/huge.mov";
    fs::create_directories(huge.parent_path());
    const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // 4294967296 bytes, one more than the 4294967295 that a 32-bit size field can express.
    // Extending with ftruncate allocates no data blocks on file systems with sparse files, so the
    // test needs little disk space.
    ASSERT_EQ(::ftruncate(fd, 4LL * 1024 * 1024 * 1024), 0);
    ::close(fd);
  }
  const auto packed = pack_project({project.string(), package.string()});
  ASSERT_FALSE(packed.ok());
  EXPECT_EQ(packed.error(), "\"assets/huge.mov\" is 4 GiB or larger; a package cannot hold it");
  EXPECT_EQ(read_text(package), previous);
  // The exact listing also rules out a partial or temporary file left beside the package.
  EXPECT_EQ(testing::names_in(package.parent_path()), std::set<std::string>{"demo.nuv"});
}

TEST_F(PackageTest, LinkedDestinationReplacesTheFileItPointsTo) {
  write_text(project / "project.json", kProject);
  write_text(scratch / "exports/real.nuv", "old package");
  fs::create_directories(package.parent_path());
  // The package path is now a link to an existing file. Packing has to write to the far end:
  // replacing the path itself would turn the link into a plain file and leave real.nuv with its
  // old text.
  fs::create_symlink(scratch / "exports/real.nuv", package);
  ASSERT_TRUE(pack_project({project.string(), package.string()}).ok());
  EXPECT_TRUE(fs::is_symlink(package));
  EXPECT_EQ(run("unzip -Z1 " + quoted(scratch / "exports/real.nuv")).text, "project.json\n");
}

TEST_F(PackageTest, PackageWrittenInsideTheProjectLeavesItselfOut) {
  write_text(project / "project.json", kProject);
  const fs::path inside = project / "export.nuv";
  ASSERT_TRUE(pack_project({project.string(), inside.string()}).ok());
  // The second run matters most: export.nuv now exists as an ordinary visible file in the project,
  // and still must not become an entry.
  ASSERT_TRUE(pack_project({project.string(), inside.string()}).ok());
  EXPECT_EQ(run("unzip -Z1 " + quoted(inside)).text, "project.json\n");
}

TEST_F(PackageTest, LinkedFoldersAreFollowedButNeverInACircle) {
  write_text(project / "project.json", kProject);
  write_text(scratch / "shared/logo.png", "logo");
  fs::create_directory_symlink(scratch / "shared", project / "shared");
  fs::create_directories(project / "assets");
  // A relative link is resolved from the folder that holds it, so this one leads from assets back
  // to the project itself. Following it without a check would reach assets/loop again without end.
  fs::create_directory_symlink("..", project / "assets/loop");
  ASSERT_TRUE(pack_project({project.string(), package.string()}).ok());

  ASSERT_TRUE(unpack_project({package.string(), target.string()}).ok());
  const auto files = files_below(target);
  EXPECT_EQ(files.count("shared/logo.png"), 1u);
  EXPECT_EQ(files.count("project.json"), 1u);
  // Two files in all: nothing was packed a second time under assets/loop.
  EXPECT_EQ(files.size(), 2u);
}

TEST_F(PackageTest, TargetHoldingAProjectIsLeftAlone) {
  write_text(project / "project.json", kProject);
  write_text(project / "assets/a.jpg", "new");
  ASSERT_TRUE(pack_project({project.string(), package.string()}).ok());
  write_text(target / "project.json", "{}");
  const auto unpacked = unpack_project({package.string(), target.string()});
  ASSERT_FALSE(unpacked.ok());
  EXPECT_EQ(unpacked.error(), "目標資料夾已有案子（project.json）");
  EXPECT_NE(unpacked.error().find("已有案子"), std::string::npos);
  // The existing document keeps its content and assets/a.jpg is absent, so the refusal comes
  // before any entry is written.
  EXPECT_EQ(files_below(target), (std::map<std::string, std::string>{{"project.json", "{}"}}));
}

TEST_F(PackageTest, ExistingEmptyFolderIsFilled) {
  write_text(project / "project.json", kProject);
  ASSERT_TRUE(pack_project({project.string(), package.string()}).ok());
  // A target that already exists is no obstacle in itself; the test above is refused because of
  // the project.json in it.
  fs::create_directories(target);
  ASSERT_TRUE(unpack_project({package.string(), target.string()}).ok());
  EXPECT_EQ(read_text(target / "project.json"), kProject);
}

TEST_F(PackageTest, MissingPackageNamesThePath) {
  const auto unpacked = unpack_project({(scratch / "gone.nuv").string(), target.string()});
  ASSERT_FALSE(unpacked.ok());
  EXPECT_EQ(unpacked.error(), "開啟 " + (scratch / "gone.nuv").string() + " 失敗：No such file or directory");
  // The package has to be opened before the target folder is created, or a mistyped name would
  // leave an empty folder behind.
  EXPECT_FALSE(fs::exists(target));
}

// The light package the page writes for the camera app: one stored entry, laid
// out byte by byte exactly as the page does it.
TEST_F(PackageTest, LightPackageUnpacksToTheDocumentAlone) {
  const std::string json = "{\n  \"cuts\": []\n}";
  const std::string name = "project.json";
  const std::uint32_t crc = testing::crc_of(json);
  const auto n = static_cast<std::uint32_t>(name.size());
  const auto s = static_cast<std::uint32_t>(json.size());
  std::string bytes;
  using testing::put16;
  using testing::put32;
  // Local header, 30 bytes: flag 0x0800 marks the name as UTF-8, and method 0 means stored, which
  // is why both size fields hold the same s.
  put32(bytes, 0x04034b50); put16(bytes, 20); put16(bytes, 0x0800); put16(bytes, 0); put16(bytes, 0);
  put16(bytes, 0); put32(bytes, crc); put32(bytes, s); put32(bytes, s); put16(bytes, n); put16(bytes, 0);
  bytes += name + json;
  // Central header, 46 bytes, repeating the checksum and sizes. Its last field is the offset of
  // the local header, 0 for the first and only entry.
  put32(bytes, 0x02014b50); put16(bytes, 20); put16(bytes, 20); put16(bytes, 0x0800); put16(bytes, 0);
  put16(bytes, 0); put16(bytes, 0); put32(bytes, crc); put32(bytes, s); put32(bytes, s); put16(bytes, n);
  put16(bytes, 0); put16(bytes, 0); put16(bytes, 0); put16(bytes, 0); put32(bytes, 0); put32(bytes, 0);
  bytes += name;
  // End record, 22 bytes: one entry, then the size and the offset of the central directory. With a
  // 12-byte name and 16 bytes of JSON, the size is 46 + 12 = 58 and the offset is 30 + 12 + 16 =
  // 58.
  put32(bytes, 0x06054b50); put16(bytes, 0); put16(bytes, 0); put16(bytes, 1); put16(bytes, 1);
  put32(bytes, 46 + n); put32(bytes, 30 + n + s); put16(bytes, 0);
  // Guards the hand-made layout before it is used: 30 + 12 + 16 + 46 + 12 + 22 = 138 bytes.
  ASSERT_EQ(bytes.size(), 30 + n + s + 46 + n + 22);

  write_text(package, bytes);
  const auto unpacked = unpack_project({package.string(), target.string()});
  ASSERT_TRUE(unpacked.ok()) << unpacked.error();
  EXPECT_EQ(files_below(target), (std::map<std::string, std::string>{{"project.json", json}}));
}

// ---- Hostile and broken packages --------------------------------------------

constexpr std::uint32_t kUnixLink = (0120777u << 16);

// One archive and the result expected from it. The entries come from a function because the cases
// are built when the suite is instantiated, before any scratch folder exists; the outside path is
// passed in once the test runs. The label becomes part of the test name, so it must be unique and
// hold only characters that GoogleTest accepts there.
struct CraftedCase {
  std::string label;
  std::function<std::vector<CraftedEntry>(const fs::path& outside)> entries;
  std::string error;                              ///< empty: unpacking succeeds
  std::map<std::string, std::string> target;      ///< files in the target afterwards
  // When false, the target folder must not exist afterwards, and the map above is not compared.
  bool target_created = true;
};

// Returns a new entry on each call, so a case can alter its copy without affecting the others.
CraftedEntry document() { return {"project.json", kProject}; }

// Two kinds of outcome are kept apart. An entry whose name is absolute or climbs out of the target
// is left out, and unpacking still succeeds with the rest. Damaged data, an unsupported method or
// a missing document makes the whole call fail. Dot steps are resolved before that decision, so
// assets/./x/../a.txt is written as assets/a.txt, while assets/../../outside/evil.txt is dropped.
std::vector<CraftedCase> crafted_cases() {
  return {
      {"ClimbingName",
       [](const fs::path&) { return std::vector<CraftedEntry>{document(), {"../outside/evil.txt", "x"}}; },
       "", {{"project.json", kProject}}},
      {"ClimbingFromInside",
       [](const fs::path&) { return std::vector<CraftedEntry>{document(), {"assets/../../outside/evil.txt", "x"}}; },
       "", {{"project.json", kProject}}},
      {"DotStepsThatStayInside",
       [](const fs::path&) { return std::vector<CraftedEntry>{document(), {"assets/./x/../a.txt", "a"}}; },
       "", {{"project.json", kProject}, {"assets/a.txt", "a"}}},
      {"AbsoluteName",
       [](const fs::path& outside) { return std::vector<CraftedEntry>{document(), {(outside / "abs.txt").string(), "x"}}; },
       "", {{"project.json", kProject}}},
      {"NulInName",
       [](const fs::path&) {
         // The length 9 is needed because a plain literal would end at the NUL and give the name
         // evil. Only this entry is dropped; the one after it is still written.
         return std::vector<CraftedEntry>{document(), {std::string("evil\0.txt", 9), "x"}, {"fine.txt", "ok"}};
       },
       "", {{"project.json", kProject}, {"fine.txt", "ok"}}},
      {"LinkEntryThenFileThroughIt",
       [](const fs::path& outside) {
         // If the link were created, the next entry would be written through it into the outside
         // folder. The case expects the link entry to be skipped, so that escape becomes an
         // ordinary folder in the target.
         CraftedEntry link{"escape", outside.string()};
         link.made_by = 0x031E;  // Unix
         link.external_attributes = kUnixLink;
         return std::vector<CraftedEntry>{document(), link, {"escape/evil.txt", "x"}};
       },
       "", {{"project.json", kProject}, {"escape/evil.txt", "x"}}},
      {"FolderEntriesAndDeflate",
       [](const fs::path&) {
         // The third value is the compression method; 8 is Deflate.
         CraftedEntry deflated{"assets/notes.txt", std::string(5000, 'n'), 8};
         return std::vector<CraftedEntry>{{"assets/", ""}, document(), deflated};
       },
       "", {{"project.json", kProject}, {"assets/notes.txt", std::string(5000, 'n')}}},
      {"CodePage437Name",
       [](const fs::path&) { return std::vector<CraftedEntry>{document(), {"caf\x82.txt", "x"}}; },
       "", {{"project.json", kProject}, {"café.txt", "x"}}},
      {"Utf8FlaggedName",
       [](const fs::path&) {
         CraftedEntry named{"分鏡.txt", "x"};
         // Bit 11 declares the name to be UTF-8. The case before this one has the byte 0x82 and no
         // flag; alone it is not valid UTF-8, so it is read in code page 437, where it is é.
         named.flags = 0x0800;
         return std::vector<CraftedEntry>{document(), named};
       },
       "", {{"project.json", kProject}, {"分鏡.txt", "x"}}},
      {"BadChecksum",
       [](const fs::path&) {
         CraftedEntry damaged{"assets/a.bin", "payload", 8};
         damaged.crc = 0x12345678;
         // Unpacking stops at the damaged entry: the document written before it stays, the damaged
         // file is not kept, and after.txt is never reached.
         return std::vector<CraftedEntry>{document(), damaged, {"after.txt", "x"}};
       },
       "assets/a.bin: invalid checksum (CRC-32 mismatch)", {{"project.json", kProject}}},
      // Methods other tools use and this reader cannot: refused before anything is written.
      {"BZip2",
       [](const fs::path&) { return std::vector<CraftedEntry>{document(), {"a.bin", "BZh9", 12}}; },
       "a.bin: unsupported compression method: BZip2", {}, false},
      {"LzmaAfterGoodEntries",
       [](const fs::path&) {
         // The unsupported entry comes last, so checking methods one by one while extracting would
         // already have written the document and a.txt. No target at all shows that the methods
         // are checked up front.
         return std::vector<CraftedEntry>{{"assets/", ""}, document(), {"assets/a.txt", "a"}, {"assets/b.mp4", "]", 14}};
       },
       "assets/b.mp4: unsupported compression method: LZMA", {}, false},
      {"Deflate64",
       [](const fs::path&) { return std::vector<CraftedEntry>{document(), {"c.bin", "x", 9}}; },
       "c.bin: unsupported compression method: Deflate64", {}, false},
      {"PPMd",
       [](const fs::path&) { return std::vector<CraftedEntry>{document(), {"d.bin", "x", 98}}; },
       "d.bin: unsupported compression method: PPMd", {}, false},
      {"UnknownMethodNamesItsNumber",
       [](const fs::path&) { return std::vector<CraftedEntry>{document(), {"e.bin", "x", 77}}; },
       "e.bin: unsupported compression method: method 77", {}, false},
      // A failure before any file is kept leaves no empty folder behind.
      {"FirstEntryDamaged",
       [](const fs::path&) {
         CraftedEntry damaged{"assets/a.bin", "payload", 8};
         damaged.crc = 0x12345678;
         // The order makes the difference from BadChecksum: here the damaged entry comes before
         // the document, so no file has been completed when unpacking fails, and the target folder
         // must be gone too.
         return std::vector<CraftedEntry>{{"assets/", ""}, damaged, document()};
       },
       "assets/a.bin: invalid checksum (CRC-32 mismatch)", {}, false},
      {"Utf8NameWithoutTheFlag",
       [](const fs::path&) { return std::vector<CraftedEntry>{document(), {"assets/影片.mp4", "v"}}; },
       "", {{"project.json", kProject}, {"assets/影片.mp4", "v"}}},
      {"NoDocument",
       [](const fs::path&) { return std::vector<CraftedEntry>{{"assets/a.jpg", "x"}, {"Project.json", "{}"}}; },
       "這個檔案裡沒有 project.json——不是 NUV 打包案子", {}, false},
      {"DocumentOnlyInAFolder",
       [](const fs::path&) { return std::vector<CraftedEntry>{{"inner/project.json", "{}"}}; },
       "這個檔案裡沒有 project.json——不是 NUV 打包案子", {}, false},
      {"EncryptedDocument",
       [](const fs::path&) {
         CraftedEntry locked = document();
         // Bit 0 marks an encrypted entry. It does not count as the document, so the error is the
         // same as for an archive without one. The same goes for Project.json, since case matters,
         // and for a project.json inside a folder.
         locked.flags = 0x0001;
         return std::vector<CraftedEntry>{locked};
       },
       "這個檔案裡沒有 project.json——不是 NUV 打包案子", {}, false},
  };
}

class CraftedPackageTest : public ::testing::TestWithParam<CraftedCase> {
 protected:
  ScratchFolder scratch;
};

// Runs one crafted archive beside an empty outside folder, then inspects both the target and
// everything around it.
TEST_P(CraftedPackageTest, WritesOnlyInsideTheTarget) {
  const CraftedCase& c = GetParam();
  const fs::path outside = scratch / "outside";
  const fs::path target = scratch / "target";
  fs::create_directories(outside);
  write_text(scratch / "package.nuv", craft_zip(c.entries(outside)));

  const auto unpacked = unpack_project({(scratch / "package.nuv").string(), target.string()});
  if (c.error.empty()) {
    EXPECT_TRUE(unpacked.ok()) << unpacked.error();
  } else {
    ASSERT_FALSE(unpacked.ok());
    EXPECT_EQ(unpacked.error(), c.error);
  }
  EXPECT_TRUE(fs::is_empty(outside));
  // The listing of the scratch folder catches a file that climbed a single level, which the check
  // on outside would miss.
  EXPECT_EQ(testing::names_in(scratch), (c.target_created ? std::set<std::string>{"outside", "package.nuv", "target"}
                                                            : std::set<std::string>{"outside", "package.nuv"}));
  if (c.target_created) {
    EXPECT_EQ(files_below(target), c.target);
    // files_below cannot reveal links: one to a file reads as that file, and one to a folder is
    // not listed. Each entry is therefore checked itself; the iterator does not follow folder
    // links by default.
    for (auto it = fs::recursive_directory_iterator(target); it != fs::recursive_directory_iterator(); ++it) {
      EXPECT_FALSE(it->is_symlink()) << it->path();
    }
  }
}

// Each label replaces the numeric index in the test name, so a failure names its case directly.
INSTANTIATE_TEST_SUITE_P(Hostile, CraftedPackageTest, ::testing::ValuesIn(crafted_cases()),
                         [](const auto& info) { return info.param.label; });

TEST(DamagedPackageTest, TruncatedOrForeignFilesAreNotPackages) {
  ScratchFolder scratch;
  const std::string whole = craft_zip({document(), {"assets/a.bin", random_bytes(4000, 3)}});
  // Half the archive loses the directory at its end. Taking just ten bytes off the tail is also
  // enough, since the end record is at least 22 bytes long.
  const std::vector<std::pair<std::string, std::string>> damaged = {
      {"truncated", whole.substr(0, whole.size() / 2)},
      {"tail cut", whole.substr(0, whole.size() - 10)},
      {"text", "just some notes, not an archive"},
      {"empty", ""},
  };
  for (const auto& [label, bytes] : damaged) {
    write_text(scratch / "package.nuv", bytes);
    // Each sample gets its own target, so a folder left by one cannot affect the check of the
    // next.
    const fs::path target = scratch / ("target " + label);
    const auto unpacked = unpack_project({(scratch / "package.nuv").string(), target.string()});
    ASSERT_FALSE(unpacked.ok()) << label;
    EXPECT_EQ(unpacked.error(), "不是有效的打包案子：no readable ZIP central directory") << label;
    EXPECT_FALSE(fs::exists(target)) << label;
  }
}

TEST(DamagedPackageTest, EntryDataCutShortIsAnError) {
  ScratchFolder scratch;
  // Both headers claim 64 KiB for an entry whose data, and the file, end long before.
  std::string bytes = craft_zip({document(), {"assets/a.bin", "0123456789"}});
  // Overwrites two neighbouring 32-bit little-endian fields. Each becomes 00 00 01 00, which is
  // 65536, because only the byte at k = 2 and k = 6 is set to 1.
  const auto claim = [&](std::size_t at) {
    for (std::size_t k = 0; k < 8; ++k) bytes[at + k] = k % 4 == 2 ? 1 : 0;
  };
  // The name follows its header directly, so stepping back 30 bytes gives the start of the local
  // header, and 46 that of the central one. The first match is the local name, as the central
  // directory comes after all entry data. Both headers must agree, so that the short data is the
  // only thing wrong.
  claim(bytes.find("assets/a.bin") - 30 + 18);   // local header: compressed, uncompressed size
  claim(bytes.rfind("assets/a.bin") - 46 + 20);  // central header: the same
  write_text(scratch / "package.nuv", bytes);
  const auto unpacked = unpack_project({(scratch / "package.nuv").string(), (scratch / "target").string()});
  ASSERT_FALSE(unpacked.ok());
  EXPECT_EQ(unpacked.error(), "assets/a.bin: unexpected end of file");
  // The document before the short entry stays, and no partial a.bin is left.
  EXPECT_EQ(files_below(scratch / "target"), (std::map<std::string, std::string>{{"project.json", kProject}}));
}

// Info-ZIP's zip on Linux stores UTF-8 names without the UTF-8 flag.
TEST(ForeignPackageTest, ZipMadeByInfoZipKeepsItsUtf8Names) {
  ScratchFolder scratch;
  const fs::path made = scratch / "made";
  write_text(made / "project.json", kProject);
  write_text(made / "assets/影片.mp4", "video bytes");
  write_text(made / "assets/café.txt", "note");
  const fs::path package = scratch / "from-zip.nuv";
  // zip stores names as given on the command line, so changing into the folder first keeps them
  // relative to the project.
  ASSERT_EQ(run("cd " + quoted(made) + " && zip -q -r " + quoted(package) + " project.json assets").status, 0);
  // The flag really is missing, so the name has to be recognised as UTF-8.
  const std::string bytes = read_text(package);
  // The three escaped bytes are the UTF-8 form of 影; the name starts 30 bytes after its local
  // header, which the signature check below confirms.
  const std::size_t header = bytes.find("assets/\xE5\xBD\xB1") - 30;
  ASSERT_EQ(bytes.substr(header, 4), std::string("PK\x03\x04"));
  // The flags are two little-endian bytes at offset 6, so bit 11 is the value 0x08 in the byte at
  // offset 7.
  ASSERT_EQ(static_cast<unsigned char>(bytes[header + 7]) & 0x08, 0);

  const fs::path target = scratch / "target";
  const auto unpacked = unpack_project({package.string(), target.string()});
  ASSERT_TRUE(unpacked.ok()) << unpacked.error();
  EXPECT_EQ(files_below(target), (std::map<std::string, std::string>{{"project.json", kProject},
                                                                     {"assets/影片.mp4", "video bytes"},
                                                                     {"assets/café.txt", "note"}}));
}

// Builds a chain of folders deeper than PATH_MAX allows to name in one path, with
// a file at the bottom. Made step by step, since no single path can reach it.
void make_deep_folder(const fs::path& top, int levels) {
  int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  // Each name is 200 characters, within the usual limit of 255 for one component; it is only the
  // whole path that grows too long.
  const std::string step(200, 'd');
  for (int i = 0; i < levels; ++i) {
    // Working relative to the open descriptor keeps each path one component long. The parent is
    // closed once the child is open, so at most two folders are held open at a time.
    ASSERT_EQ(::mkdirat(fd, step.c_str(), 0755), 0);
    const int next = ::openat(fd, step.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(fd);
    ASSERT_GE(next, 0);
    fd = next;
  }
  const int file = ::openat(fd, "shot.jpg", O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(file, 0);
  ASSERT_EQ(::write(file, "jpeg", 4), 4);
  ::close(file);
  ::close(fd);
}

TEST_F(PackageTest, AFileThatCannotBeReachedEndsPackingAndKeepsThePreviousPackage) {
  write_text(project / "project.json", kProject);
  write_text(project / "assets/a.jpg", "a");
  fs::create_symlink(scratch / "gone.mov", project / "assets/dangling.mov");  // holds no data: skipped
  ASSERT_TRUE(pack_project({project.string(), package.string()}).ok());
  // Sorted, because the package lists entries in the order of the folder walk, which depends on
  // the file system.
  EXPECT_EQ(run("unzip -Z1 " + quoted(package) + " | sort").text, "assets/a.jpg\nproject.json\n");
  const std::string previous = read_text(package);

  // 22 levels of 200 characters and a slash make 4422 characters, beyond the 4096 of PATH_MAX on
  // Linux even before the scratch path is added.
  make_deep_folder(project / "assets", 22);
  const auto packed = pack_project({project.string(), package.string()});
  // Removal comes before the assertions, since a failing ASSERT would return and leave the tree in
  // place.
  run("rm -rf " + quoted(project / "assets"));  // the deep tree is beyond ScratchFolder's path-based removal
  ASSERT_FALSE(packed.ok()) << "a package missing a file was reported as made";
  // rfind with position 0 tests for a prefix: the message has to begin with the path relative to
  // the project. The reason is compared at the end, leaving the long middle unchecked.
  EXPECT_EQ(packed.error().rfind("assets/dddd", 0), 0u) << packed.error();
  const std::string reason = ": File name too long";
  EXPECT_EQ(packed.error().substr(packed.error().size() - reason.size()), reason) << packed.error();
  EXPECT_EQ(read_text(package), previous);
  EXPECT_EQ(testing::names_in(package.parent_path()), std::set<std::string>{"demo.nuv"});
}

// ---- Links already in the target ---------------------------------------------

TEST(UnpackIntoLinksTest, NeverWritesThroughALinkFoundInTheTarget) {
  ScratchFolder scratch;
  const fs::path outside = scratch / "outside";
  const fs::path target = scratch / "target";
  write_text(outside / "private.txt", "keep me");
  fs::create_directories(target);
  // Opening this path for writing would follow the link and overwrite private.txt. The link must
  // be replaced by a regular file instead, as the three checks at the end show.
  fs::create_symlink(outside / "private.txt", target / "notes.txt");

  write_text(scratch / "package.nuv", craft_zip({document(), {"notes.txt", "from the package"}}));
  const auto unpacked = unpack_project({(scratch / "package.nuv").string(), target.string()});
  ASSERT_TRUE(unpacked.ok()) << unpacked.error();
  EXPECT_EQ(read_text(outside / "private.txt"), "keep me");
  EXPECT_FALSE(fs::is_symlink(target / "notes.txt"));
  EXPECT_EQ(read_text(target / "notes.txt"), "from the package");
}

TEST(UnpackIntoLinksTest, NeverEntersALinkedFolderInTheTarget) {
  ScratchFolder scratch;
  const fs::path outside = scratch / "outside";
  const fs::path target = scratch / "target";
  fs::create_directories(outside);
  fs::create_directories(target);
  fs::create_directory_symlink(outside, target / "assets");

  write_text(scratch / "package.nuv", craft_zip({document(), {"assets/a.mp4", "video"}}));
  const auto unpacked = unpack_project({(scratch / "package.nuv").string(), target.string()});
  ASSERT_FALSE(unpacked.ok());
  // Unlike a link in place of a file, a linked folder is not replaced: unpacking fails with the
  // system's text for ENOTDIR, and a.mp4 does not reach the folder behind the link.
  EXPECT_EQ(unpacked.error(), "Not a directory");
  EXPECT_TRUE(fs::is_empty(outside));
}

}  // namespace
}  // namespace nuv
