/*
 * Runs the project commands against real files in a scratch folder. The usual path is to plant
 * files, call one command with a braced argument list, then check both its answer and what is left
 * on disk. Error texts are mostly compared in full, so the wording and the choice between a bare
 * reason and one naming the path are part of what is fixed here. Running out of space is imitated
 * with a file size limit, and opening files goes through a recording Opener, so no application
 * starts.
 */
#include "commands/project_folders.hpp"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "file_size_limit.hpp"
#include "platform/opener.hpp"
#include "scratch_folder.hpp"

namespace nuv {

// This and PrintTo sit in nuv rather than in the unnamed namespace below, because GoogleTest finds
// them by argument-dependent lookup in the namespace of ProjectEntry.
bool operator==(const ProjectEntry& a, const ProjectEntry& b) {
  return a.dir == b.dir && a.title == b.title && a.mtime == b.mtime && a.packed == b.packed;
}
void PrintTo(const ProjectEntry& e, std::ostream* out) {
  *out << "{" << e.dir << ", " << e.title << ", " << e.mtime << ", " << (e.packed ? "packed" : "folder") << "}";
}

namespace {

namespace fs = std::filesystem;
using testing::names_in;
using testing::read_text;
using testing::ScratchFolder;
using testing::set_mtime;
using testing::write_text;

// The title is pasted in without JSON escaping, so it must not contain quotes or backslashes.
std::string document_titled(const std::string& title) { return R"({"meta":{"title":")" + title + R"("},"cuts":[]})"; }

// Wall-clock milliseconds since 1970, the same scale as the stamp in imported file names, so that
// two calls can bracket an import.
std::uint64_t now_ms() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
}

// ---------------------------------------------------------------- load and save

TEST(LoadProject, AnswersTheDocumentExactly) {
  ScratchFolder folder;
  const std::string text = "{\n  \"meta\": {\"title\": \"廣告\"}\n}\n";
  write_text(folder / "project.json", text);
  const auto loaded = load_project({folder.path().string()});
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  EXPECT_EQ(*loaded, text);
}

TEST(LoadProject, NamesTheDocumentAndTheReasonWhenItCannotBeRead) {
  ScratchFolder folder;
  const std::string dir = folder.path().string();
  auto missing = load_project({dir});
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "讀取 " + dir + "/project.json 失敗：No such file or directory");

  // The byte 0xFF never occurs in valid UTF-8. The file can be read but not accepted as text, and
  // the expected reason is the system's message for EILSEQ.
  write_text(folder / "project.json", "{\"meta\":\"\xFF\"}");
  auto not_utf8 = load_project({dir});
  ASSERT_FALSE(not_utf8.ok());
  EXPECT_EQ(not_utf8.error(), "讀取 " + dir + "/project.json 失敗：Invalid or incomplete multibyte or wide character");
}

// The second document is shorter than the first, so any tail left from the 1000 bytes would show.
// The listing proves that no temporary file stays beside the document.
TEST(SaveProject, CreatesMissingFoldersAndReplacesTheWholeDocument) {
  ScratchFolder folder;
  const fs::path dir = folder / "deep" / "new project";
  ASSERT_TRUE(save_project({dir.string(), std::string(1000, 'x')}).ok());
  ASSERT_TRUE(save_project({dir.string(), "short"}).ok());
  EXPECT_EQ(read_text(dir / "project.json"), "short");
  EXPECT_EQ(names_in(dir), (std::set<std::string>{"project.json"}));
}

TEST(SaveProject, AnswersTheBareReasonWhenTheFolderCannotBeMade) {
  ScratchFolder folder;
  // A regular file stands where a parent folder is needed, so creating "sub" beneath it fails with
  // ENOTDIR. The answer carries that reason without a path, unlike load_project.
  write_text(folder / "file", "");
  const Status saved = save_project({(folder / "file" / "sub").string(), "{}"});
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), "Not a directory");
}

TEST(ProjectMtime, CountsMillisecondsAndClampsTimesBefore1970) {
  ScratchFolder folder;
  write_text(folder / "project.json", "{}");
  const std::string dir = folder.path().string();

  // The time is given as seconds and nanoseconds. 123999999 ns is 123.999999 ms, and the expected
  // 123 shows that the fraction is cut off, not rounded up to 124.
  set_mtime(folder / "project.json", 1700000000, 123999999);
  auto modern = project_mtime({dir});
  ASSERT_TRUE(modern.ok()) << modern.error();
  EXPECT_EQ(*modern, 1700000000123u);

  // This is 4.5 seconds before 1970, or -4500 ms. The answer must be 0 and not a negative number
  // wrapped into a huge unsigned one.
  set_mtime(folder / "project.json", -5, 500000000);
  auto ancient = project_mtime({dir});
  ASSERT_TRUE(ancient.ok());
  EXPECT_EQ(*ancient, 0u);

  auto missing = project_mtime({(folder / "elsewhere").string()});
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "No such file or directory");
}

// ---------------------------------------------------------------- save_as

struct SaveAsCase {
  std::string name;
  bool target_holds_project;
  bool target_exists;
  // With none, save_as gets no source folder at all. With without_assets it gets a real folder
  // that has no assets in it, which must not count as an error.
  enum class Source { none, without_assets, with_assets } source;
  bool succeeds;
  // Names directly inside the target after the call, checked for refused saves as well as
  // successful ones.
  std::set<std::string> target_names;
};

// Gives GoogleTest a readable name for the parameter in its messages; otherwise it would dump the
// bytes of the struct.
void PrintTo(const SaveAsCase& c, std::ostream* out) { *out << c.name; }

class SaveAs : public ::testing::TestWithParam<SaveAsCase> {};

TEST_P(SaveAs, WritesTheDocumentAndOnlyTheMedia) {
  const SaveAsCase& c = GetParam();
  ScratchFolder folder;
  const fs::path source = folder / "source";
  write_text(source / "project.json", "old document");
  // No case lists notes.txt in target_names, so copying anything beyond the assets folder fails
  // the comparison.
  write_text(source / "notes.txt", "not copied");
  if (c.source == SaveAsCase::Source::with_assets) {
    write_text(source / "assets" / "clip_1.mp4", "video bytes");
    write_text(source / "assets" / "sub" / "still.jpg", "jpeg bytes");
    // An unusual mode with execute bits, which a newly created file would not get by default. It
    // survives only if the copy carries permissions over.
    ASSERT_EQ(::chmod((source / "assets" / "clip_1.mp4").c_str(), 0751), 0);
  }
  // The parent "a" is missing too unless the case creates the target, so save_as has to make more
  // than one level.
  const fs::path target = folder / "a" / "target";
  if (c.target_exists) fs::create_directories(target);
  if (c.target_holds_project) write_text(target / "project.json", "someone else's");

  std::optional<std::string> source_dir;
  if (c.source != SaveAsCase::Source::none) source_dir = source.string();
  const Status saved = save_as({source_dir, target.string(), "new document"});

  if (!c.succeeds) {
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error(), "目標資料夾已有案子（project.json）——請選空資料夾或新建一個。");
    EXPECT_EQ(read_text(target / "project.json"), "someone else's");
  } else {
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_EQ(read_text(target / "project.json"), "new document");
  }
  EXPECT_EQ(names_in(target), c.target_names);
  if (c.succeeds && c.source == SaveAsCase::Source::with_assets) {
    EXPECT_EQ(read_text(target / "assets" / "clip_1.mp4"), "video bytes");
    EXPECT_EQ(read_text(target / "assets" / "sub" / "still.jpg"), "jpeg bytes");
    struct stat info {};
    ASSERT_EQ(::stat((target / "assets" / "clip_1.mp4").c_str(), &info), 0);
    // The mask drops the file type bits from st_mode and leaves the permission bits, including
    // setuid, setgid and sticky.
    EXPECT_EQ(info.st_mode & 07777, 0751u);
  }
  // The source keeps its own document in every case: the new text goes to the target only.
  EXPECT_EQ(read_text(source / "project.json"), "old document");
}

using Source = SaveAsCase::Source;
// The refused case has assets to copy, yet its target must end with project.json alone, so the
// refusal has to come before any media are copied.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveAs,
    ::testing::Values(SaveAsCase{"IntoAProjectFails", true, true, Source::with_assets, false, {"project.json"}},
                      SaveAsCase{"IntoAnEmptyFolder", false, true, Source::with_assets, true, {"project.json", "assets"}},
                      SaveAsCase{"IntoANewFolder", false, false, Source::with_assets, true, {"project.json", "assets"}},
                      SaveAsCase{"WithoutASource", false, false, Source::none, true, {"project.json"}},
                      SaveAsCase{"FromASourceWithoutAssets", false, false, Source::without_assets, true,
                                 {"project.json"}}),
    [](const auto& info) { return info.param.name; });

// An existence test that follows links reports false for a dangling one. Writing through it would
// then create the file "nowhere", which the last check rules out.
TEST(SaveAsEdge, ADanglingLinkNamedProjectJsonCountsAsAProject) {
  ScratchFolder folder;
  fs::create_directories(folder / "target");
  fs::create_symlink(folder / "nowhere", folder / "target" / "project.json");
  const Status saved = save_as({std::nullopt, (folder / "target").string(), "doc"});
  ASSERT_FALSE(saved.ok());
  EXPECT_NE(saved.error().find("已有案子"), std::string::npos);
  EXPECT_FALSE(fs::exists(folder / "nowhere"));
}

// The target lies inside the tree being copied, so a plain recursive walk could keep finding its
// own output and nest copies without end. The last check allows a folder named copy inside the new
// assets, but no further assets folder below it.
TEST(SaveAsEdge, SavingIntoTheSourcesOwnAssetsFolderEnds) {
  ScratchFolder folder;
  write_text(folder / "assets" / "clip.mp4", "video");
  const fs::path target = folder / "assets" / "copy";
  const Status saved = save_as({folder.path().string(), target.string(), "doc"});
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_EQ(read_text(target / "assets" / "clip.mp4"), "video");
  EXPECT_FALSE(fs::exists(target / "assets" / "copy" / "assets"));
}

// Source and target are the same folder, so copying a file onto itself could truncate it. No
// project.json is planted, because an existing one would make save_as refuse before reaching the
// media.
TEST(SaveAsEdge, SavingAFolderOverItselfKeepsItsMedia) {
  ScratchFolder folder;
  write_text(folder / "assets" / "clip.mp4", "video");
  const Status saved = save_as({folder.path().string(), folder.path().string(), "doc"});
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_EQ(read_text(folder / "assets" / "clip.mp4"), "video");
  EXPECT_EQ(read_text(folder / "project.json"), "doc");
}

// A disk that fills up while the media are copied: the new folder goes again,
// so the producer never finds a project there that lacks its media.
TEST(SaveAsEdge, AFailedCopyLeavesNoNewFolderBehind) {
  for (const bool target_exists : {false, true}) {
    ScratchFolder folder;
    // The source is written before the limit applies, since its 200 KiB would exceed the 64 KiB
    // too. The three-byte document fits, so only the media copy can fail, and it fails partway.
    write_text(folder / "source" / "assets" / "clip.mp4", std::string(200 * 1024, 'v'));
    const fs::path target = folder / "new" / "Copy";
    if (target_exists) fs::create_directories(target);

    const std::string answer = testing::answer_under_file_size_limit(64 * 1024, [&] {
      const Status saved = save_as({(folder / "source").string(), target.string(), "doc"});
      return saved.ok() ? std::string("saved") : saved.error();
    });

    EXPECT_EQ(answer, "File too large");
    if (target_exists) {
      // A folder that was there before the call must remain, but with nothing left in it, neither
      // document nor partial media.
      EXPECT_EQ(names_in(target), std::set<std::string>{}) << "into an existing folder";
    } else {
      // Looks at the parent and not just at Copy: every level the command created has to go again.
      EXPECT_FALSE(fs::exists(folder / "new")) << "into a new folder";
    }
    EXPECT_EQ(read_text(folder / "source" / "assets" / "clip.mp4").size(), 200u * 1024);
  }
}

// ---------------------------------------------------------------- list_projects

TEST(ListProjects, AMissingFolderListsNothing) {
  ScratchFolder folder;
  const auto listed = list_projects({(folder / "missing").string()});
  ASSERT_TRUE(listed.ok());
  EXPECT_TRUE(listed->empty());
}

TEST(ListProjects, FindsPackagesAndProjectFoldersWithTheirTitles) {
  ScratchFolder folder;
  const fs::path& p = folder.path();
  struct Planted {
    std::string name;  // entry in the listed folder
    std::string document;  // content of its project.json, or of the file itself for packages
    long long seconds;
  };
  // Each row tests one rule for titles. An empty title, a title that is not a string and a
  // document cut short all fall back to the folder name, even though "Half" could be read before
  // the break. When the folder name is not valid UTF-8 either, as in the "bad" row, a fixed
  // placeholder title is used.
  const std::vector<Planted> folders = {
      {"titled", document_titled("廣告 A"), 1000},
      {"empty title", document_titled(""), 2000},
      {"cut short", R"({"meta":{"title":"Half"},"cuts":[)", 3000},
      {"title later", R"({"cuts":[],"meta":{"client":"x","title":"Later"}})", 4000},
      {"number title", R"({"meta":{"title":42}})", 5000},
      {".hidden", document_titled("Hidden"), 6000},
      {"bad\xFFname", "not json", 7000},
      {"good\xFFname", document_titled("Still titled"), 8000},
  };
  for (const auto& f : folders) {
    write_text(p / f.name / "project.json", f.document);
    // The extra 250000000 ns are 250 ms, so 1000 seconds becomes 1000250 in the expected list.
    set_mtime(p / f.name / "project.json", f.seconds, 250000000);
  }
  // The suffix matches in any letter case, so A.NUV and b.Nuv are listed. The last three are near
  // misses: a longer suffix, a name that is nothing but the suffix, and a different letter.
  for (const auto& [name, seconds] : std::vector<std::pair<std::string, long long>>{
           {"A.NUV", 9000}, {"b.Nuv", 500}, {"p\xFE.nuv", 600}, {"A.nuv2", 9900}, {".nuv", 9901}, {"x.nüv", 9902}}) {
    // The content is no real archive, so the expected titles can come only from the file names.
    write_text(p / name, "PK");
    set_mtime(p / name, seconds);
  }
  // Things that must stay out of the list: a folder without a document, a folder whose
  // project.json is itself a folder, and a loose JSON file. The link to a project folder does
  // count, under its own path.
  write_text(p / "no document" / "readme.txt", "");
  fs::create_directories(p / "document is a folder" / "project.json");
  write_text(p / "loose.json", document_titled("loose"));
  fs::create_directory_symlink(p / "titled", p / "link to titled");

  const auto listed = list_projects({p.string()});
  ASSERT_TRUE(listed.ok());
  const std::string base = p.string() + "/";
  // Newest first, with packages and folders mixed. A byte that is not UTF-8 appears in dir as EF
  // BF BD, the encoding of U+FFFD, so such a path no longer names the real entry exactly.
  const std::vector<ProjectEntry> expected = {
      {base + "A.NUV", "A", 9000000, true},
      {base + "good\xEF\xBF\xBDname", "Still titled", 8000250, false},
      {base + "bad\xEF\xBF\xBDname", "未命名案子", 7000250, false},
      {base + ".hidden", "Hidden", 6000250, false},
      {base + "number title", "number title", 5000250, false},
      {base + "title later", "Later", 4000250, false},
      {base + "cut short", "cut short", 3000250, false},
      {base + "empty title", "empty title", 2000250, false},
      // The link and its target share one document and so one time; their
      // relative order is the folder's listing order, checked separately.
      {base + "titled", "廣告 A", 1000250, false},
      {base + "link to titled", "廣告 A", 1000250, false},
      {base + "p\xEF\xBF\xBD.nuv", "打包案子", 600000, true},
      {base + "b.Nuv", "b", 500000, true},
  };
  // Must stop the test on a mismatch, because the loops below index the list by position.
  ASSERT_EQ(listed->size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (expected[i].mtime == 1000250) continue;
    EXPECT_EQ((*listed)[i], expected[i]) << "at " << i;
  }
  std::set<std::string> tied;
  // The tied entries take positions 8 and 9, after the eight newer ones. A set compares them
  // without fixing which comes first.
  for (std::size_t i = 8; i < 10; ++i) {
    EXPECT_EQ((*listed)[i].title, "廣告 A");
    EXPECT_EQ((*listed)[i].mtime, 1000250u);
    tied.insert((*listed)[i].dir);
  }
  EXPECT_EQ(tied, (std::set<std::string>{base + "titled", base + "link to titled"}));
}

// The order readdir gives, read independently of the command.
std::vector<std::string> listing_order(const fs::path& folder) {
  std::vector<std::string> names;
  DIR* handle = ::opendir(folder.c_str());
  while (const dirent* entry = ::readdir(handle)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(handle);
  return names;
}

TEST(ListProjects, EqualTimesKeepTheFoldersListingOrder) {
  // Enough entries that an unstable sort would visibly shuffle the ties.
  ScratchFolder folder;
  // Project i gets times[i % 3], so 60 projects form three groups of 20 ties: project 0 gets 300,
  // project 1 gets 100 and project 2 gets 200.
  const long long times[] = {300, 100, 200};
  for (int i = 0; i < 60; ++i) {
    const std::string name = "project " + std::to_string(i);
    write_text(folder / name / "project.json", document_titled(name));
    set_mtime(folder / name / "project.json", times[i % 3]);
  }
  std::vector<std::string> expected;
  // Builds the stable order by walking the whole listing once for each time, newest first.
  for (const long long time : {300, 200, 100}) {
    for (const auto& name : listing_order(folder.path())) {
      // substr(8) strips "project " and leaves the number: "project 17" gives 17, 17 % 3 is 2, and
      // times[2] is 200.
      if (times[std::stoi(name.substr(8)) % 3] == time) expected.push_back(name);
    }
  }

  const auto listed = list_projects({folder.path().string()});
  ASSERT_TRUE(listed.ok());
  std::vector<std::string> titles;
  for (const auto& entry : *listed) titles.push_back(entry.title);
  EXPECT_EQ(titles, expected);
}

// ---------------------------------------------------------------- move_dir

TEST(MoveDir, MovesAFolderIntoANewParent) {
  ScratchFolder folder;
  write_text(folder / "old" / "project.json", "doc");
  const auto moved = move_dir({(folder / "old").string(), (folder / "new parent" / "renamed").string()});
  ASSERT_TRUE(moved.ok()) << moved.error();
  EXPECT_TRUE(*moved);
  EXPECT_FALSE(fs::exists(folder / "old"));
  EXPECT_EQ(read_text(folder / "new parent" / "renamed" / "project.json"), "doc");
}

// Both paths are names relative to the scratch folder, which the test fills the same way for each
// case.
struct RefusedMove {
  std::string name;
  std::string src;
  std::string dst;
};

void PrintTo(const RefusedMove& c, std::ostream* out) { *out << c.name; }

class MoveDirRefuses : public ::testing::TestWithParam<RefusedMove> {};

// A refusal is a successful call that answers false; an error is kept for a rename that was tried
// and failed.
TEST_P(MoveDirRefuses, AnswersFalseAndMovesNothing) {
  ScratchFolder folder;
  write_text(folder / "project" / "project.json", "doc");
  write_text(folder / "file.txt", "text");
  // This folder is empty on purpose. POSIX rename replaces an empty folder with another folder, so
  // the refusal cannot be left to rename and needs a check beforehand.
  fs::create_directories(folder / "existing");
  // The link leads nowhere, so a check that follows links would take the target name as free.
  fs::create_symlink(folder / "nowhere", folder / "dangling");
  const auto before = names_in(folder.path());

  const auto moved = move_dir({(folder / GetParam().src).string(), (folder / GetParam().dst).string()});
  ASSERT_TRUE(moved.ok()) << moved.error();
  EXPECT_FALSE(*moved);
  EXPECT_EQ(names_in(folder.path()), before);
  EXPECT_EQ(read_text(folder / "project" / "project.json"), "doc");
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveDirRefuses,
                         ::testing::Values(RefusedMove{"SourceMissing", "missing", "new"},
                                           RefusedMove{"SourceIsAFile", "file.txt", "new"},
                                           RefusedMove{"TargetIsAFolder", "project", "existing"},
                                           RefusedMove{"TargetIsAFile", "project", "file.txt"},
                                           RefusedMove{"TargetIsADanglingLink", "project", "dangling"}),
                         [](const auto& info) { return info.param.name; });

TEST(MoveDir, AFailedRenameSaysWhy) {
  ScratchFolder folder;
  fs::create_directories(folder / "project");
  // A folder cannot move into itself, and rename reports that as EINVAL. Neither refusal rule
  // applies here, because the source is a folder and the target name is free.
  const auto moved = move_dir({(folder / "project").string(), (folder / "project" / "inside").string()});
  ASSERT_FALSE(moved.ok());
  EXPECT_EQ(moved.error(), "搬移失敗：Invalid argument");
  EXPECT_TRUE(fs::is_directory(folder / "project"));
}

// ---------------------------------------------------------------- import_asset

struct ImportCase {
  std::string name;
  std::string source_name;
  std::string stem;
  std::string extension;
};

void PrintTo(const ImportCase& c, std::ostream* out) { *out << c.name; }

class ImportAsset : public ::testing::TestWithParam<ImportCase> {};

// The answer is a path relative to the project, such as assets/clip_1700000000123.MOV. The project
// folder is not created beforehand, so the import has to make both it and assets.
TEST_P(ImportAsset, CopiesUnderANameStampedWithTheTime) {
  ScratchFolder folder;
  const fs::path source = folder / "from" / GetParam().source_name;
  write_text(source, "media bytes");
  const fs::path project = folder / "project";

  // The clock is read on both sides of the call, so the stamp can be checked as a range without
  // knowing its exact value.
  const std::uint64_t before = now_ms();
  const auto imported = import_asset({project.string(), source.string()});
  const std::uint64_t after = now_ms();
  ASSERT_TRUE(imported.ok()) << imported.error();

  const std::string prefix = "assets/" + GetParam().stem + "_";
  const std::string suffix = "." + GetParam().extension;
  ASSERT_EQ(imported->rfind(prefix, 0), 0u) << *imported;
  // Strictly greater leaves at least one character for the stamp and keeps the unsigned
  // subtractions below from wrapping around.
  ASSERT_GT(imported->size(), prefix.size() + suffix.size());
  ASSERT_EQ(imported->substr(imported->size() - suffix.size()), suffix) << *imported;
  // For assets/clip_1700000000123.MOV this is 29 - 12 - 4 = 13 characters, exactly the digits
  // between prefix and suffix.
  const std::string stamp = imported->substr(prefix.size(), imported->size() - prefix.size() - suffix.size());
  // stoull stops quietly at the first character that is not a digit, so the whole stamp has to be
  // checked before it is converted.
  ASSERT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos) << *imported;
  EXPECT_GE(std::stoull(stamp), before);
  EXPECT_LE(std::stoull(stamp), after);
  EXPECT_EQ(read_text(project / *imported), "media bytes");
}

// Stem and extension fall back separately: an unusable stem becomes "video" and keeps its
// extension, while a missing or unusable extension becomes "mp4" and keeps its stem.
INSTANTIATE_TEST_SUITE_P(Cases, ImportAsset,
                         ::testing::Values(ImportCase{"KeepsLetterCase", "clip.MOV", "clip", "MOV"},
                                           ImportCase{"NoExtension", "clip", "clip", "mp4"},
                                           ImportCase{"OnlyTheLastExtension", "take.2.final.mp4", "take.2.final", "mp4"},
                                           ImportCase{"NotUtf8Stem", "t\xE9te.webm", "video", "webm"},
                                           ImportCase{"NotUtf8Extension", "clip.m\xF6v", "clip", "mp4"},
                                           // A hidden name would be left out of every package.
                                           ImportCase{"HiddenName", ".clip.mov", "clip", "mov"},
                                           ImportCase{"HiddenNameOfDots", "...take.MP4", "take", "MP4"},
                                           ImportCase{"OnlyAnExtension", ".mov", "video", "mov"}),
                         [](const auto& info) { return info.param.name; });

// Only the system's reason comes back here, without the path that read_asset and read_file put in
// front of it.
TEST(ImportAssetErrors, AMissingSourceAnswersTheBareReason) {
  ScratchFolder folder;
  const auto imported = import_asset({folder.path().string(), (folder / "gone.mp4").string()});
  ASSERT_FALSE(imported.ok());
  EXPECT_EQ(imported.error(), "No such file or directory");
}

TEST(ImportAssetErrors, ACopyCutShortLeavesNoHalfFile) {
  ScratchFolder folder;
  write_text(folder / "long.mov", std::string(256 * 1024, 'v'));
  const std::string answer = testing::answer_under_file_size_limit(64 * 1024, [&] {
    const auto imported = import_asset({(folder / "project").string(), (folder / "long.mov").string()});
    return imported.ok() ? "imported " + *imported : imported.error();
  });
  EXPECT_EQ(answer, "File too large");
  // The partial copy must be gone while the assets folder stays, because is_empty throws when the
  // folder does not exist.
  EXPECT_TRUE(fs::is_empty(folder / "project" / "assets"));
}

// ---------------------------------------------------------------- reading files

TEST(ReadAsset, ReadsInsideTheProjectAndNamesTheJoinedPathOnFailure) {
  ScratchFolder folder;
  // The length is passed explicitly because the literal begins with a zero byte, where a plain C
  // string would end: 2 control bytes and 5 letters make 7.
  write_text(folder / "assets" / "clip.mp4", std::string("\0\x01video", 7));
  const std::string dir = folder.path().string();

  const auto read = read_asset({dir, "assets/clip.mp4"});
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(std::string(read->begin(), read->end()), std::string("\0\x01video", 7));

  const auto missing = read_asset({dir, "assets/gone.mp4"});
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "讀取 " + dir + "/assets/gone.mp4 失敗：No such file or directory");
}

TEST(ReadAsset, ANameFromADocumentCannotReachOutsideTheProject) {
  ScratchFolder folder;
  write_text(folder / "secret.txt", "private");
  // The assets folder has to exist, or "assets/../../secret.txt" would fail simply because its
  // first part is missing, without testing the boundary.
  write_text(folder / "project" / "assets" / "x", "");
  const std::string dir = (folder / "project").string();
  // Three ways out: a leading "..", a ".." hidden behind a valid folder, and an absolute path,
  // which replaces the project folder when std::filesystem joins the two.
  for (const std::string& rel : std::vector<std::string>{"../secret.txt", "assets/../../secret.txt", (folder / "secret.txt").string()}) {
    const auto read = read_asset({dir, rel});
    ASSERT_FALSE(read.ok()) << rel;
    EXPECT_EQ(read.error().rfind("讀取 ", 0), 0u) << read.error();
    EXPECT_EQ(read.error().find("private"), std::string::npos);
  }
}

TEST(ReadAssetWindow, AnswersTheAskedStretchAndTheWholeSize) {
  ScratchFolder folder;
  std::string clip;
  // A period of 251 fits no round offset, so a window read from the wrong place differs: byte 0 is
  // 0, while byte 500 is 500 % 251 = 249.
  for (int i = 0; i < 1000; ++i) clip += static_cast<char>(i % 251);
  write_text(folder / "assets" / "clip.webm", clip);
  const std::string dir = folder.path().string();
  struct Case {
    std::uint64_t offset, length;
    std::string expected;
  };
  for (const Case& c : std::vector<Case>{
           {0, 10, clip.substr(0, 10)},            // the head
           {500, 100, clip.substr(500, 100)},      // the middle
           {990, 100, clip.substr(990)},           // cut short at the end
           {1000, 100, ""},                        // at the end: nothing
           {5000, 100, ""},                        // past the end: nothing
           {0, 1 << 20, clip},                     // more than there is
       }) {
    const auto window = read_asset_window({dir, "assets/clip.webm", c.offset, c.length});
    ASSERT_TRUE(window.ok()) << window.error();
    EXPECT_EQ(std::string(window->bytes.begin(), window->bytes.end()), c.expected) << c.offset << "+" << c.length;
    // The total is the size of the whole file, 1000, even when the window is cut short or starts
    // past the end and carries no bytes.
    EXPECT_EQ(window->total, clip.size());
  }
}

TEST(ReadAssetWindow, RefusesWhatReadAssetRefuses) {
  ScratchFolder folder;
  write_text(folder / "secret.txt", "private");
  fs::create_directories(folder / "project" / "assets" / "folder");
  const std::string dir = (folder / "project").string();
  // The first two names exist outside the project, the third does not exist, and the last is a
  // folder. All must fail with the reading error and not with an empty window.
  for (const std::string& rel : std::vector<std::string>{"../secret.txt", (folder / "secret.txt").string(), "assets/gone.webm", "assets/folder"}) {
    const auto window = read_asset_window({dir, rel, 0, 100});
    ASSERT_FALSE(window.ok()) << rel;
    EXPECT_EQ(window.error().rfind("讀取 ", 0), 0u) << window.error();
    EXPECT_EQ(window.error().find("private"), std::string::npos);
  }
}

// An empty file gives success with no bytes, so callers must not take an empty result for a
// failure.
TEST(ReadFile, AnswersBytesIncludingNoneForAnEmptyFile) {
  ScratchFolder folder;
  write_text(folder / "empty", "");
  const auto empty = read_file({(folder / "empty").string()});
  ASSERT_TRUE(empty.ok()) << empty.error();
  EXPECT_TRUE(empty->empty());

  const std::string big(3 << 20, 'z');
  write_text(folder / "big", big);
  const auto whole = read_file({(folder / "big").string()});
  ASSERT_TRUE(whole.ok());
  EXPECT_EQ(whole->size(), big.size());
}

TEST(ReadFile, NamesThePathAsGivenAndTheReason) {
  ScratchFolder folder;
  // The double slash is deliberate: the message must repeat the path as the caller wrote it,
  // without tidying it up.
  const std::string missing = folder.path().string() + "//gone.pdf";
  const auto read = read_file({missing});
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error(), "讀取 " + missing + " 失敗：No such file or directory");

  const auto directory = read_file({folder.path().string()});
  ASSERT_FALSE(directory.ok());
  EXPECT_EQ(directory.error(), "讀取 " + folder.path().string() + " 失敗：Is a directory");
}

// ---------------------------------------------------------------- save_file

TEST(SaveFile, DecodesAndReplacesTheWholeFile) {
  ScratchFolder folder;
  const fs::path path = folder / "export.txt";
  // The old content is longer than "hello", so leftovers would show if the file were overwritten
  // in place without being cut.
  write_text(path, "a much longer old content");
  ASSERT_TRUE(save_file({path.string(), "aGVsbG8="}).ok());
  EXPECT_EQ(read_text(path), "hello");
  EXPECT_EQ(names_in(folder.path()), (std::set<std::string>{"export.txt"}));
}

// Decoding has to succeed before the target is touched. Otherwise a bad payload would leave an
// empty new file behind or destroy the existing one.
TEST(SaveFile, BadBase64WritesNothing) {
  ScratchFolder folder;
  const fs::path fresh = folder / "fresh.pdf";
  const fs::path existing = folder / "existing.pdf";
  write_text(existing, "old");
  for (const fs::path& path : {fresh, existing}) {
    // The same text as in the test above without its "=" padding, which leaves 7 characters where
    // Base64 needs a multiple of 4.
    const Status saved = save_file({path.string(), "aGVsbG8"});
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error(), "檔案解碼失敗：invalid length 7, not a multiple of 4");
  }
  EXPECT_FALSE(fs::exists(fresh));
  EXPECT_EQ(read_text(existing), "old");
  EXPECT_EQ(names_in(folder.path()), (std::set<std::string>{"existing.pdf"}));
}

// Unlike save_project, this command does not create missing folders, and the message names the
// full target path.
TEST(SaveFile, AMissingFolderIsAWriteFailure) {
  ScratchFolder folder;
  const std::string path = (folder / "no such folder" / "out.pdf").string();
  const Status saved = save_file({path, "aGVsbG8="});
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), "寫入 " + path + " 失敗：No such file or directory");
  EXPECT_FALSE(fs::exists(folder / "no such folder"));
}

// ---------------------------------------------------------------- open_path

class RecordingOpener final : public Opener {
 public:
  // An empty failure text means that open succeeds; any other text becomes the reason it fails
  // with.
  RecordingOpener(std::vector<std::string>* opened, std::string failure) : opened_(opened), failure_(std::move(failure)) {}
  Status open(const std::string& target) override {
    // Recorded before the failure is decided, so a refused open still shows which target was
    // passed on.
    opened_->push_back(target);
    if (!failure_.empty()) return fail(failure_);
    return ok();
  }
  Status reveal(const std::string& path) override {
    // The prefix keeps a reveal apart from an open of the same path in the shared record.
    opened_->push_back("reveal " + path);
    return ok();
  }

 private:
  // Not owned, so the vector must outlive the opener. The tests keep it in the fixture and the
  // opener as a local variable.
  std::vector<std::string>* opened_;
  std::string failure_;
};

class OpenPath : public ::testing::Test {
 protected:
  std::vector<std::string> opened_;
};

TEST_F(OpenPath, HandsThePathToTheDefaultApplication) {
  RecordingOpener opener(&opened_, "");
  ASSERT_TRUE(open_path({"/home/me/分鏡 v2.pdf"}, opener).ok());
  EXPECT_EQ(opened_, (std::vector<std::string>{"/home/me/分鏡 v2.pdf"}));
}

// "http:" at the start would read as a URL scheme. Joining the name to the current folder makes it
// an absolute path, which cannot be mistaken for an address.
TEST_F(OpenPath, ARelativePathIsNeverTakenForAnAddress) {
  RecordingOpener opener(&opened_, "");
  ASSERT_TRUE(open_path({"http:notes.pdf"}, opener).ok());
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], (fs::current_path() / "http:notes.pdf").string());
}

// The opener's reason is wrapped in a message that names the path, so the user can see which file
// failed to open.
TEST_F(OpenPath, ReportsWhyTheApplicationCouldNotStart) {
  RecordingOpener opener(&opened_, "No application is registered");
  const Status opened = open_path({"/tmp/a.xyz"}, opener);
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error(), "開啟 /tmp/a.xyz 失敗：No application is registered");
}

}  // namespace
}  // namespace nuv
