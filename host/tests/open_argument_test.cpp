/*
 * Checks project_to_open, which turns an argument naming a package, a project document or a
 * project folder into the absolute path to open, or into an error text. Before each test the
 * fixture fills a new scratch folder with good and bad candidates. Tables then pair arguments with
 * the path or the message expected.
 */
#include "app/open_argument.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scratch_folder.hpp"

namespace nuv {
namespace {

using testing::ScratchFolder;
using testing::write_text;

class OpenArgument : public ::testing::Test {
 protected:
  void SetUp() override {
    // The packages hold just the two bytes PK, so acceptance here cannot depend on a complete
    // archive.
    write_text(scratch / "Trip.nuv", "PK");
    write_text(scratch / "SHOUT.NUV", "PK");
    write_text(scratch / "Trip" / "project.json", "{}");
    write_text(scratch / "Trip" / "notes.json", "{}");
    write_text(scratch / "notes.txt", "x");
    std::filesystem::create_directories(scratch / "Empty");
  }
  std::string at(const std::string& name) const { return (scratch / name).string(); }
  ScratchFolder scratch;
};

TEST_F(OpenArgument, AcceptsPackagesProjectDocumentsAndProjectFolders) {
  struct Case {
    std::string argument, opens;
  } cases[] = {
      {at("Trip.nuv"), at("Trip.nuv")},
      {at("SHOUT.NUV"), at("SHOUT.NUV")},
      {at("Trip/project.json"), at("Trip/project.json")},
      {at("Trip"), at("Trip/project.json")},
      {at("Trip/../Trip.nuv"), at("Trip.nuv")},
  };
  // A folder resolves to the project.json inside it, and dot steps are folded away:
  // Trip/../Trip.nuv must come back as Trip.nuv.
  for (const auto& c : cases) {
    auto opened = project_to_open(c.argument);
    ASSERT_TRUE(opened) << c.argument << ": " << opened.error();
    EXPECT_EQ(*opened, c.opens) << c.argument;
  }
}

TEST_F(OpenArgument, RelativeArgumentsBecomeAbsolute) {
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(scratch.path());
  auto opened = project_to_open("Trip.nuv");
  // The working directory belongs to the whole process, so it is restored before the first
  // assertion, which returns from the test on failure.
  std::filesystem::current_path(before);
  ASSERT_TRUE(opened) << opened.error();
  EXPECT_EQ(*opened, at("Trip.nuv"));
}

TEST_F(OpenArgument, ExplainsWhatItCannotOpen) {
  struct Case {
    std::string argument, reason;
  } cases[] = {
      {at("missing.nuv"), "no such file or folder"},
      {at("notes.txt"), "NUV opens a packaged project (.nuv) or the project.json of a project folder"},
      {at("Trip/notes.json"), "NUV opens a packaged project (.nuv) or the project.json of a project folder"},
      {at("Empty"), "this folder holds no project.json"},
  };
  for (const auto& c : cases) {
    auto opened = project_to_open(c.argument);
    ASSERT_FALSE(opened) << c.argument;
    // The message must quote the argument as it was passed in.
    EXPECT_NE(opened.error().find("\"" + c.argument + "\""), std::string::npos) << opened.error();
    EXPECT_NE(opened.error().find(c.reason), std::string::npos) << opened.error();
  }
}

}  // namespace
}  // namespace nuv
