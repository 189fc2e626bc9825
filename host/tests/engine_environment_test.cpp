/*
 * Checks how the user's environment is recovered after the engine has changed variables for
 * itself. The first test feeds with_user_values plain lists, so it does not touch the process. The
 * second changes the real environment through set_for_engine and reads the result from
 * user_environment.
 */
#include "platform/engine_environment.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace nuv {
namespace {

using Entries = std::vector<std::string>;

// In values, a string is what the user had and nullopt means the variable was not set, so its
// entry must disappear.
struct Case {
  const char* what;
  Entries environment;
  UserValues values;
  Entries expected;
};

TEST(EngineEnvironment, GivesTheUserTheirOwnValuesBack) {
  // The order counts: a restored value keeps its place, and one that has vanished is added at the
  // end. With a name given twice, the first place is used and the later entry dropped, so A=1,
  // B=2, A=3 becomes A=mine, B=2.
  const Case cases[] = {
      {"nothing changed", {"HOME=/home/a", "Malloc=1"}, {}, {"HOME=/home/a", "Malloc=1"}},
      {"set only for the engine", {"HOME=/home/a", "Malloc=1", "LANG=C"}, {{"Malloc", std::nullopt}}, {"HOME=/home/a", "LANG=C"}},
      {"the user's value, in its place",
       {"HOME=/home/a", "GLIBC_TUNABLES=glibc.malloc.check=0:glibc.malloc.hugetlb=1", "LANG=C"},
       {{"GLIBC_TUNABLES", "glibc.malloc.check=0"}},
       {"HOME=/home/a", "GLIBC_TUNABLES=glibc.malloc.check=0", "LANG=C"}},
      {"a longer name is another variable", {"Malloc2=x", "Malloc=1"}, {{"Malloc", std::nullopt}}, {"Malloc2=x"}},
      {"a value with '=' in it", {"A=b=c"}, {{"A", "x=y"}}, {"A=x=y"}},
      {"the user's value, gone since", {"HOME=/home/a"}, {{"A", "mine"}}, {"HOME=/home/a", "A=mine"}},
      {"a name twice", {"A=1", "B=2", "A=3"}, {{"A", "mine"}}, {"A=mine", "B=2"}},
  };
  for (const auto& [what, environment, values, expected] : cases) {
    EXPECT_EQ(with_user_values(environment, values), expected) << what;
  }
}

TEST(EngineEnvironment, RemembersWhatTheUserHadBeforeTheFirstChange) {
  ::setenv("NUV_TEST_USERS_OWN", "mine", 1);
  ::unsetenv("NUV_TEST_ENGINE_ONLY");
  set_for_engine("NUV_TEST_USERS_OWN", "engine");
  // The second change must not replace the remembered "mine" with "engine", which is the current
  // value by then.
  set_for_engine("NUV_TEST_USERS_OWN", "engine, again");
  set_for_engine("NUV_TEST_ENGINE_ONLY", "engine");

  // The engine's processes, started from this process, see the new values.
  EXPECT_STREQ(std::getenv("NUV_TEST_USERS_OWN"), "engine, again");
  EXPECT_STREQ(std::getenv("NUV_TEST_ENGINE_ONLY"), "engine");
  // A program started for the user sees theirs.
  const Entries given = user_environment();
  EXPECT_NE(std::find(given.begin(), given.end(), "NUV_TEST_USERS_OWN=mine"), given.end());
  // Looks for leftovers separately, since finding "mine" above would not rule out a second entry
  // with the engine's value.
  EXPECT_TRUE(std::none_of(given.begin(), given.end(), [](const std::string& entry) {
    return entry.starts_with("NUV_TEST_ENGINE_ONLY=") || entry.starts_with("NUV_TEST_USERS_OWN=engine");
  }));
  // A variable the engine never touched must pass through, so the test needs PATH to be set.
  EXPECT_NE(std::find_if(given.begin(), given.end(), [](const std::string& entry) { return entry.starts_with("PATH="); }), given.end());
}

}  // namespace
}  // namespace nuv
