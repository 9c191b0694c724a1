/*
 * Feeds JSON texts to the readers and checks what they accept, refuse or clamp. A scan for nesting
 * depth guards the parser, whose errors come as one line that names the place. The number readers
 * work on parsed values and return an empty optional for what does not fit, while the Require
 * functions throw.
 */
#include "platform/core/json_read.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

TEST(JsonReadTest, NestingIsCountedOutsideTextsOnly) {
  struct Case {
    std::string text;
    int maxDepth;
    std::string tooDeepAt;
  };
  const Case cases[] = {
      {"[[1]]", 2, ""},
      {"[[[1]]]", 2, "line 1, column 3"},
      {"{\"a\": \"[[[[[\"}", 1, ""},
      {"{\"a\": \"\\\"[[[\"}", 1, ""},
      {"[\n {\"a\":\n  [[]]}]", 3, "line 3, column 4"},
      {"]]]][[", 1, ""},
  };
  for (const Case& c : cases) {
    // With a limit of 2, the third bracket of [[[1]]] is the one too deep, at column 3. Brackets
    // inside a text do not count, and an escaped quote does not end the text. Closing brackets
    // with no opening ones before them do not make the later [[ too deep.
    EXPECT_EQ(plat::FindTooDeep(c.text, c.maxDepth), c.tooDeepAt) << c.text;
  }
}

TEST(JsonReadTest, ParsingFailsWithOneLineNamingThePlace) {
  // The limit is 128, so bracket 129 is reported, however many follow.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  const std::pair<std::string, std::string> cases[] = {
      {deep, "parse error at line 1, column 129: lists and objects nest deeper than 128"},
      {"{\"a\": 1,\n \"b\": }", "parse error at line 2, column 7"},
      {"", "parse error at line 1, column 1"},
      {"[1] [2]", "expected end of input"},
  };
  for (const auto& [text, says] : cases) {
    try {
      plat::ParseJson(text);
      // Reached only if the parser accepted the text; the excerpt keeps a huge input out of the
      // report.
      ADD_FAILURE() << "parsed: " << text.substr(0, 20);
    } catch (const plat::JsonTextError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(says), std::string::npos) << what;
      // The message must fit on one line and be free of the JSON library's own prefix.
      EXPECT_EQ(what.find('\n'), std::string::npos) << what;
      EXPECT_EQ(what.find("json.exception"), std::string::npos) << what;
    }
  }
  // Keys keep the order of the text here; the library's default object would sort "a" first.
  EXPECT_EQ(plat::ParseOrderedJson("{\"b\": 1, \"a\": 2}").begin().key(), "b");
}

TEST(JsonReadTest, NumbersAreReadOnlyWhenTheyFit) {
  using nlohmann::json;
  constexpr int kMax = std::numeric_limits<int>::max();
  struct IntCase {
    const char* text;
    std::optional<int> value;
  };
  // The cases sit on both sides of the limits: 2147483647 fits and one more does not. Values past
  // 32 bits must be refused, not cut down, and 2.0 is refused although it is whole.
  const IntCase ints[] = {
      {"7", 7},
      {"-2147483648", std::numeric_limits<int>::min()},
      {"2147483647", kMax},
      {"2147483648", std::nullopt},
      {"18446744073709551615", std::nullopt},
      {"-9223372036854775808", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"2.0", std::nullopt},
      {"\"7\"", std::nullopt},
      {"true", std::nullopt},
  };
  for (const IntCase& c : ints) {
    std::string why;
    EXPECT_EQ(plat::ReadInt(json::parse(c.text), &why), c.value) << c.text;
    // A reason is given exactly when the value is refused.
    EXPECT_EQ(why.empty(), c.value.has_value()) << c.text << ": " << why;
  }
  struct FloatCase {
    const char* text;
    std::optional<float> value;
  };
  // A float reaches about 3.4e38, so 1e38 fits and 1e39 does not. Whole numbers are accepted and
  // may be rounded, as the largest 64-bit one is.
  const FloatCase floats[] = {
      {"0.5", 0.5f},
      {"-3", -3.0f},
      {"1e38", 1e38f},
      {"1e39", std::nullopt},
      {"-1e300", std::nullopt},
      {"18446744073709551615", 18446744073709551615.0f},
      {"null", std::nullopt},
  };
  for (const FloatCase& c : floats) {
    EXPECT_EQ(plat::ReadFloat(json::parse(c.text)), c.value) << c.text;
  }
  EXPECT_THROW(plat::RequireText(json::parse("3")), std::invalid_argument);
  EXPECT_THROW(plat::RequireBool(json::parse("\"yes\"")), std::invalid_argument);
}

TEST(JsonReadTest, WholeNumbersOfAnySizeClampToTheNearestLimit) {
  using nlohmann::json;
  struct Case {
    const char* text;
    int64_t expected;
    bool clamped;
  };
  const Case cases[] = {
      {"5", 5, false},    {"-5", 0, true},    {"12", 10, true},
      {"1e20", 10, true}, {"-1e20", 0, true}, {"18446744073709551615", 10, true},
      {"3.0", 3, false},
  };
  for (const Case& c : cases) {
    // The second argument also admits whole numbers written as floats, such as 3.0 or 1e20.
    const auto w = plat::AsWholeNumber(json::parse(c.text), true);
    ASSERT_TRUE(w.has_value()) << c.text;
    bool clamped = false;
    // 1e20 is beyond int64_t and must still land on the upper limit 10, not wrap round.
    EXPECT_EQ(plat::ClampWhole(*w, 0, 10, &clamped), c.expected) << c.text;
    // The flag tells a value that was cut to a limit from one that was inside the range.
    EXPECT_EQ(clamped, c.clamped) << c.text;
  }
  // 2.5 has a fraction and is refused, not rounded, even when floats are asked for.
  EXPECT_FALSE(plat::AsWholeNumber(json::parse("2.5"), true).has_value());
  EXPECT_FALSE(plat::AsWholeNumber(json::parse("3.0")).has_value()) << "floats only when asked";
}

}  // namespace
