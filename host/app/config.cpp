/*
 * Turns the compiled-in configuration into a checked context for the shell. build_context parses
 * the version text, then looks up the window's page among the embedded files, and passes on the
 * first failure it meets. The version parser cuts the text from the right, build first and
 * pre-release next, and splits what remains into three numbers. Whichever part is wrong, the
 * message quotes the whole version text.
 */
#include "config.hpp"

#include <cctype>
#include <charconv>

#include "embedded.hpp"

namespace nuv {
namespace {

Result<std::uint64_t> numeric_part(std::string_view part, std::string_view whole) {
  std::uint64_t value = 0;
  const bool leading_zero = part.size() > 1 && part.front() == '0';
  auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  // An overflow or a leading sign arrives as an error, and the end check refuses leftovers such as
  // "3x". "0" passes, "01" does not.
  if (part.empty() || leading_zero || error != std::errc() || end != part.data() + part.size())
    return fail("invalid version \"" + std::string(whole) + "\"");
  return value;
}

bool valid_identifiers(std::string_view text) {
  if (text.empty()) return false;
  std::size_t start = 0;
  while (true) {
    const auto dot = text.find('.', start);
    const auto part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // Catches a leading, doubled or trailing dot, as in "a..b" or "a.".
    if (part.empty()) return false;
    for (char c : part)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-')) return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

}  // namespace

Result<SemanticVersion> parse_semantic_version(std::string_view text) {
  SemanticVersion version;
  std::string_view core = text;
  // The build goes first because it may hold dashes itself: in "1.2.3+a-b" the dash would
  // otherwise be taken for the start of a pre-release.
  if (auto plus = core.find('+'); plus != std::string_view::npos) {
    version.build = std::string(core.substr(plus + 1));
    core = core.substr(0, plus);
    if (!valid_identifiers(version.build)) return fail("invalid version \"" + std::string(text) + "\"");
  }
  if (auto dash = core.find('-'); dash != std::string_view::npos) {
    version.pre_release = std::string(core.substr(dash + 1));
    core = core.substr(0, dash);
    if (!valid_identifiers(version.pre_release)) return fail("invalid version \"" + std::string(text) + "\"");
  }
  std::uint64_t* parts[] = {&version.major, &version.minor, &version.patch};
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const auto dot = core.find('.', start);
    if ((i < 2) == (dot == std::string_view::npos)) return fail("invalid version \"" + std::string(text) + "\"");
    auto part = numeric_part(core.substr(start, i < 2 ? dot - start : std::string_view::npos), text);
    if (!part) return fail(part.error());
    *parts[i] = *part;
    start = dot + 1;
  }
  return version;
}

Result<AppContext> build_context(const AppConfig& config) {
  auto version = parse_semantic_version(config.version_text);
  if (!version) return fail(version.error());
  if (!embedded_file(config.window.url)) return fail("the page document " + config.window.url + " is not embedded");
  return AppContext{config, *version, generated::kEmbeddedCount};
}

}  // namespace nuv
