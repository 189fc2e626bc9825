// libFuzzer target for unpack_project: any bytes as a package. Beyond the
// sanitizers' checks, it fails when an unpack leaves anything outside the
// target folder or creates a link inside it.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "commands/package_archive.hpp"

namespace {

namespace fs = std::filesystem;

fs::path make_root() {
  const char* shm = "/dev/shm";
  std::string pattern = (fs::is_directory(shm) ? fs::path(shm) : fs::temp_directory_path()).string() + "/nuv-fuzz-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

[[noreturn]] void violation(const std::string& what) {
  std::fprintf(stderr, "unpack_project wrote where it must not: %s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path root = make_root();
  const fs::path package = root / "package.nuv";
  const fs::path box = root / "box";  // holds the target and nothing else
  const fs::path target = box / "target";
  {
    std::ofstream out(package, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  fs::create_directories(box);

  (void)nuv::unpack_project({package.string(), target.string()});

  for (const auto& entry : fs::directory_iterator(box)) {
    if (entry.path() != target) violation(entry.path().string());
  }
  std::error_code ignored;
  if (fs::exists(target)) {
    for (auto it = fs::recursive_directory_iterator(target); it != fs::recursive_directory_iterator(); ++it) {
      if (it->is_symlink()) violation("a link at " + it->path().string());
    }
  }
  fs::remove_all(target, ignored);
  return 0;
}
