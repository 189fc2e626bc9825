#pragma once
// The application's fixed configuration, compiled in.
#include <cstdint>
#include <string>
#include <string_view>

#include "result.hpp"
#include "nuv_version.hpp"

namespace nuv {

struct SemanticVersion {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::string pre_release;
  std::string build;
};

/** Parses "MAJOR.MINOR.PATCH[-PRE][+BUILD]" strictly (no leading zeros, no missing parts). */
Result<SemanticVersion> parse_semantic_version(std::string_view text);

struct WindowConfig {
  std::string label = "main";
  std::string title = "NUV";
  std::string url = "/index.html";
  int width = 1280, height = 860;
  int min_width = 900, min_height = 600;
};

struct AppConfig {
  std::string product_name = "NUV";
  std::string version_text = kVersionText;
  std::string identifier = "studio.nuv.desktop";
  WindowConfig window;
};

/** What the shell runs with: the configuration, checked, and the embedded page. */
struct AppContext {
  AppConfig config;
  SemanticVersion version;
  std::size_t embedded_files = 0;
};

Result<AppContext> build_context(const AppConfig& config = AppConfig{});

}  // namespace nuv
