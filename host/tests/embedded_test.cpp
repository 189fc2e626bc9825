/*
 * Checks the files built into the program and the start-up configuration. embedded_file looks up
 * one path, while serve_embedded also falls back to other paths and reports which entry answered,
 * so the tests can see which rule applied. Further tests cover the content type, the clean-up of
 * request paths, strict version parsing and the context built from the configuration. No files
 * need preparing.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/config.hpp"
#include "embedded.hpp"

namespace nuv {
namespace {

std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(EmbeddedFiles, ThePageDocumentIsEmbedded) {
  auto page = embedded_file("/index.html");
  ASSERT_TRUE(page.has_value());
  const std::string html = text_of(*page);
  EXPECT_NE(html.find("<html lang=\"zh-Hant\">"), std::string::npos);
  // The element the page's script is expected to fill; together with the language tag it
  // identifies the document.
  EXPECT_NE(html.find("<div id=\"app\"></div>"), std::string::npos);
}

struct ServeCase {
  const char* request;
  const char* answered_by;
};

class Serving : public ::testing::TestWithParam<ServeCase> {};

TEST_P(Serving, FallsBackToHtmlThenToThePage) {
  auto served = serve_embedded(GetParam().request);
  ASSERT_TRUE(served.has_value());
  // Compares the path of the entry that answered, which may differ from the request.
  EXPECT_EQ(served->path, GetParam().answered_by);
}

// "/index" is found by adding ".html", the query after "?" is ignored, and a missing leading slash
// is supplied. Paths that match nothing, even with a file extension as in "/demo/nope.json", get
// the page.
INSTANTIATE_TEST_SUITE_P(Table, Serving,
                         ::testing::Values(ServeCase{"/", "/index.html"}, ServeCase{"/index", "/index.html"},
                                           ServeCase{"/index.html?x=1", "/index.html"},
                                           ServeCase{"/demo/nope.json", "/index.html"},
                                           ServeCase{"/deep/link", "/index.html"},
                                           ServeCase{"index.html", "/index.html"}));

TEST(EmbeddedFiles, EveryEntryDecompressesToItsRecordedSize) {
  for (std::size_t i = 0; i < generated::kEmbeddedCount; ++i) {
    const auto& entry = generated::kEmbeddedEntries[i];
    auto bytes = embedded_file(entry.path);
    ASSERT_TRUE(bytes.has_value()) << entry.path;
    // The recorded size is that of the decompressed content, so a truncated entry is noticed.
    EXPECT_EQ(bytes->size(), entry.size) << entry.path;
    auto served = serve_embedded(entry.path);
    ASSERT_TRUE(served.has_value());
    // A file that exists must answer for itself. Without this check, a fallback to the page would
    // pass unnoticed.
    EXPECT_EQ(served->path, entry.path);
  }
}

TEST(EmbeddedFiles, ContentTypesComeFromTheExtension) {
  // The extension is compared without regard to case, as ".CSS" shows, and only in the last path
  // segment: the dot in "/a.dir/noext" does not count, so the general binary type is returned.
  EXPECT_EQ(mime_for_path("/assets/index-abc.js"), "text/javascript; charset=utf-8");
  EXPECT_EQ(mime_for_path("/assets/index.CSS"), "text/css; charset=utf-8");
  EXPECT_EQ(mime_for_path("/demo/magicstone.en.json"), "application/json");
  EXPECT_EQ(mime_for_path("/index.html"), "text/html; charset=utf-8");
  EXPECT_EQ(mime_for_path("/a.dir/noext"), "application/octet-stream");
}

TEST(EmbeddedFiles, RequestPathsAreNormalised) {
  // Valid escapes are decoded and backslashes become slashes, while a fragment is cut off. Broken
  // escapes stay as written: "zz" is not hexadecimal, and "%2" lacks its second digit.
  EXPECT_EQ(normalise_request_path("demo/a%20b.json"), "/demo/a b.json");
  EXPECT_EQ(normalise_request_path("\\assets\\x.js#frag"), "/assets/x.js");
  EXPECT_EQ(normalise_request_path("/bad%zzescape"), "/bad%zzescape");
  EXPECT_EQ(normalise_request_path("/trailing%2"), "/trailing%2");
}

struct VersionCase {
  const char* text;
  bool valid;
};

class Versions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(Versions, ParseStrictly) { EXPECT_EQ(parse_semantic_version(GetParam().text).ok(), GetParam().valid); }

// Three numbers are required, neither more nor fewer. "1.08.0" fails for its leading zero, and
// "1.8.0-" because the hyphen announces a pre-release part that is empty.
INSTANTIATE_TEST_SUITE_P(Table, Versions,
                         ::testing::Values(VersionCase{"1.8.0", true}, VersionCase{"1.8.0-beta.1+build.5", true},
                                           VersionCase{"1.8", false}, VersionCase{"1.08.0", false},
                                           VersionCase{"1.8.0.1", false}, VersionCase{"1.8.x", false},
                                           VersionCase{"1.8.0-", false}, VersionCase{"", false}));

TEST(Context, BuildsFromTheShippedConfiguration) {
  auto context = build_context();
  ASSERT_TRUE(context.ok()) << context.error();
  // These numbers repeat the shipped configuration, so a new version or window size there has to
  // be entered here as well.
  EXPECT_EQ(context->version.major, 1u);
  EXPECT_EQ(context->version.minor, 8u);
  EXPECT_EQ(context->version.patch, 0u);
  EXPECT_EQ(context->config.window.width, 1280);
  EXPECT_EQ(context->config.window.min_width, 900);
  // The other fields keep their defaults, so the unreadable version is what differs on purpose. It
  // must come back as an error.
  AppConfig broken;
  broken.version_text = "one.eight";
  EXPECT_FALSE(build_context(broken).ok());
}

}  // namespace
}  // namespace nuv
