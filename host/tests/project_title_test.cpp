/*
 * Holds scan_project_title to the verdict and title a full JSON parse would give. A table of
 * hand-picked documents states its expected results outright; after it, nlohmann::json supplies
 * them, first for randomly damaged documents and then for numbers around the limit of double. Both
 * routes compare a TitleScan, whose valid covers the whole text and whose title is expected only
 * when the text is well formed and meta.title is a string.
 */
#include "support/project_title.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace nuv {
namespace {

struct TitleCase {
  std::string name;
  std::string text;
  bool valid;
  // Absent and empty are different results: EmptyTitle expects an empty string, while
  // TitleNotAString expects no value although the document is valid.
  std::optional<std::string> title;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of a dump of the struct.
void PrintTo(const TitleCase& c, std::ostream* out) { *out << c.name; }

class ProjectTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(ProjectTitle, FindsTheTitleOnlyInWellFormedDocuments) {
  const TitleScan scan = scan_project_title(GetParam().text);
  EXPECT_EQ(scan.valid, GetParam().valid);
  EXPECT_EQ(scan.title, GetParam().title);
}

// This is 10^400, above the largest double (about 1.8e308), so IntegerOverflow expects a refusal.
// The 300 nines of LongButFiniteInteger stay just below 1e300 and pass.
const std::string kLongNumber = "1" + std::string(400, '0');

// Two rules run through the table. With repeated keys the last one decides, even when it has no
// usable title, so a title already found must be forgotten. And an error anywhere discards the
// title: Truncated has a complete "Half" before the text breaks off, yet expects none.
INSTANTIATE_TEST_SUITE_P(
    Documents, ProjectTitle,
    ::testing::Values(
        TitleCase{"MetaFirst", R"({"meta":{"title":"廣告 A","client":"x"},"cuts":[]})", true, "廣告 A"},
        TitleCase{"PrettyPrinted", "{\n  \"meta\": {\n    \"title\" :\t\"Shoot\"\r\n  }\n}\n", true, "Shoot"},
        TitleCase{"MetaLast", R"({"cuts":[{"meta":{"title":"inner"}}],"meta":{"client":"x","title":"Late"}})", true,
                  "Late"},
        TitleCase{"Escapes", R"({"meta":{"title":"a\"b\\c\/d\n\u00e9\u4e2d\ud83c\udfac"}})", true,
                  "a\"b\\c/d\n\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x8E\xAC"},
        TitleCase{"EscapedKeys", R"({"m\u0065ta":{"titl\u0065":"Keyed"}})", true, "Keyed"},
        TitleCase{"LaterMetaWins", R"({"meta":{"title":"First"},"meta":{"title":"Second"}})", true, "Second"},
        TitleCase{"LaterMetaWithoutTitleWins", R"({"meta":{"title":"First"},"meta":{}})", true, std::nullopt},
        TitleCase{"LaterTitleWins", R"({"meta":{"title":"First","title":7}})", true, std::nullopt},
        TitleCase{"EmptyTitle", R"({"meta":{"title":""}})", true, ""},
        TitleCase{"TitleNotAString", R"({"meta":{"title":["x"]}})", true, std::nullopt},
        TitleCase{"MetaNotAnObject", R"({"meta":"title"})", true, std::nullopt},
        TitleCase{"TitleOneLevelTooDeep", R"({"meta":{"info":{"title":"deep"}}})", true, std::nullopt},
        TitleCase{"ArrayDocument", R"([{"meta":{"title":"x"}}])", true, std::nullopt},
        TitleCase{"ByteOrderMark", "\xEF\xBB\xBF{\"meta\":{\"title\":\"B\"}}", true, "B"},
        TitleCase{"TinyNumberIsZero", R"({"meta":{"title":"T"},"n":1e-999})", true, "T"},
        TitleCase{"LongButFiniteInteger", R"({"meta":{"title":"T"},"n":)" + std::string(300, '9') + "}", true, "T"},
        TitleCase{"Truncated", R"({"meta":{"title":"Half"},"cuts":[)", false, std::nullopt},
        TitleCase{"TrailingComma", R"({"meta":{"title":"T"},})", false, std::nullopt},
        TitleCase{"TrailingText", R"({"meta":{"title":"T"}} x)", false, std::nullopt},
        TitleCase{"LoneSurrogate", R"({"meta":{"title":"\ud83c x"}})", false, std::nullopt},
        TitleCase{"BadUtf8InString", "{\"meta\":{\"title\":\"\xC3\x28\"}}", false, std::nullopt},
        TitleCase{"EncodedSurrogate", "{\"meta\":{\"title\":\"\xED\xA0\x80\"}}", false, std::nullopt},
        TitleCase{"ControlCharacter", "{\"meta\":{\"title\":\"a\tb\"}}", false, std::nullopt},
        TitleCase{"NumberOverflow", R"({"meta":{"title":"T"},"n":1e999})", false, std::nullopt},
        TitleCase{"IntegerOverflow", R"({"meta":{"title":"T"},"n":)" + kLongNumber + "}", false, std::nullopt},
        TitleCase{"LeadingZero", R"({"meta":{"title":"T"},"n":01})", false, std::nullopt},
        TitleCase{"Empty", "", false, std::nullopt}),
    [](const auto& info) { return info.param.name; });

// What a full parse makes of the same text: the reference the scan must agree with.
TitleScan parsed_title(const std::string& text) {
  TitleScan expected;
  // accept reports bad text as false instead of throwing, so the parse below only sees text
  // already known to be good.
  expected.valid = nlohmann::json::accept(text);
  if (!expected.valid) return expected;
  const auto document = nlohmann::json::parse(text);
  // The order matters: operator[] on a const json must not be given a missing key, so each
  // contains check has to come before the lookup it guards.
  if (document.is_object() && document.contains("meta") && document["meta"].is_object() &&
      document["meta"].contains("title") && document["meta"]["title"].is_string())
    expected.title = document["meta"]["title"].get<std::string>();
  return expected;
}

// Mutations of real-looking documents reach the corners of the grammar (cut
// strings, stray commas, broken escapes and sequences) far better than a list
// written by hand; the full parser is the judge.
TEST(ProjectTitleAgreesWithFullParse, OnMutatedDocuments) {
  // Each seed brings its own difficulty: multi-byte text and a surrogate pair, whitespace with
  // meta after another key and a number near the double limit, and repeated meta and title keys
  // whose last value is "again".
  const std::vector<std::string> seeds = {
      R"({"meta":{"title":"分鏡 \u00e9\ud83c\udfac","date":"2024-05-01"},"cuts":[{"id":"c1","sec":3.5,"vo":"台詞","img":"data:image/jpeg;base64,/9j/4AAQSkZJRg=="},{"id":"c2","sec":-0.25e+2,"hidden":true,"x":null}],"mode":"tv"})",
      "{\n  \"films\": [],\n  \"meta\": {\n    \"title\": \"Late \\\"quoted\\\"\",\n    \"n\": 1E308\n  },\n  \"days\": [[], {}, [1, 2.0, -3e-2]]\n}",
      R"({"meta":{"title":12,"meta":{"title":"no"}},"meta":{"title":"yes","title":"again"},"k":[true,false,null]})",
  };
  // Besides JSON punctuation, escape letters and number characters, this holds loose UTF-8 lead
  // and continuation bytes, so an edit can produce broken sequences inside strings.
  const std::string alphabet = "{}[]\",:\\u0123456789abcdefnrt.eE+- \n\xC3\xA9\xED\xF0\x80\xBF\xEF\xBB";
  // The fixed seed gives the same 30000 documents on every run, so a failure can be repeated.
  std::mt19937 random(20240501);
  int valid_seen = 0;
  for (int round = 0; round < 30000; ++round) {
    std::string text = seeds[round % seeds.size()];
    const int edits = 1 + static_cast<int>(random() % 3);
    // An earlier edit can leave nothing, for example a cut at position 0, and the modulo below
    // would then divide by zero.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const std::size_t at = random() % text.size();
      switch (random() % 4) {
        // erase stops at the end of the string, so a count reaching past it is harmless.
        case 0: text.erase(at, 1 + random() % 3); break;
        case 1: text.insert(at, 1, alphabet[random() % alphabet.size()]); break;
        case 2: text[at] = alphabet[random() % alphabet.size()]; break;
        default: text.resize(at); break;
      }
    }
    const TitleScan scan = scan_project_title(text);
    const TitleScan expected = parsed_title(text);
    ASSERT_EQ(scan.valid, expected.valid) << text;
    ASSERT_EQ(scan.title, expected.title) << text;
    valid_seen += expected.valid;
  }
  // Both outcomes must be well represented, or the comparison proves little.
  EXPECT_GT(valid_seen, 1000);
  EXPECT_LT(valid_seen, 29000);
}

TEST(ProjectTitleAgreesWithFullParse, OnNumbersAtTheEdgeOfDouble) {
  // The first value is the largest double and the second rounds past it. Others reach the limit by
  // shifting digits against the exponent: 0.000001e314 is 1e308 and fits, 1000e306 is 1e309 and
  // does not. The last ones have exponents too large for a 32-bit integer.
  for (const std::string number :
       {"1.7976931348623157e308", "1.7976931348623159e308", "17976931348623157e292", "0.0000e999999", "-1e308",
        "-1e309", "1e-400", "0.000001e314", "1000e306", "10e-2147483649", "1e9999999999999999999999"}) {
    const std::string text = R"({"meta":{"title":"T"},"n":)" + number + "}";
    EXPECT_EQ(scan_project_title(text).valid, nlohmann::json::accept(text)) << number;
  }
}

}  // namespace
}  // namespace nuv
