#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/config.hpp"

namespace nuv {
namespace {

// The CMake project version is the one source; the page's package must not drift from it.
TEST(Version, TheBuildVersionIsThePackageVersion) {
  std::ifstream in(std::string(NUV_SOURCE_DIR) + "/package.json");
  ASSERT_TRUE(in) << "package.json not found beside CMakeLists.txt";
  const auto package = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(package.is_object() && package.contains("version"));
  EXPECT_EQ(package["version"].get<std::string>(), kVersionText);
  EXPECT_EQ(AppConfig{}.version_text, kVersionText);
}

}  // namespace
}  // namespace nuv
