/*
 * Checks that with_tunables appends each wanted name=value to a colon-separated list unless that
 * name is already set there. Existing entries keep their place and value, and additions follow in
 * the order they were requested. With both names present, the list comes back unchanged.
 */
#include "platform/tunables.hpp"

#include <gtest/gtest.h>

#include <string>

namespace nuv {
namespace {

struct Case {
  const char* existing;
  const char* expected;
};

TEST(Tunables, AddsWhatIsNotSetAndKeepsWhatIs) {
  const Case cases[] = {
      {"", "glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=2097152"},
      {"glibc.malloc.check=0", "glibc.malloc.check=0:glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=2097152"},
      // The user's own value wins, wherever it stands.
      {"glibc.malloc.hugetlb=0", "glibc.malloc.hugetlb=0:glibc.malloc.mmap_threshold=2097152"},
      {"glibc.malloc.check=0:glibc.malloc.mmap_threshold=65536", "glibc.malloc.check=0:glibc.malloc.mmap_threshold=65536:glibc.malloc.hugetlb=1"},
      // Only whole names count.
      {"glibc.malloc.hugetlbx=1", "glibc.malloc.hugetlbx=1:glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=2097152"},
      {"glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=1", "glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=1"},
  };
  for (const auto& [existing, expected] : cases) {
    // With hugetlb=0 already set, only mmap_threshold is appended. Streaming existing identifies
    // the failing row.
    EXPECT_EQ(with_tunables(existing, {"glibc.malloc.hugetlb=1", "glibc.malloc.mmap_threshold=2097152"}), expected) << existing;
  }
}

}  // namespace
}  // namespace nuv
