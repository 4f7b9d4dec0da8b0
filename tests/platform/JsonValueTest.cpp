// The JSON value and Format of our own stand in for nlohmann-json and fmt (the browser build's download
// is smaller without them), so they are checked against those libraries: the same texts are accepted
// and refused, and everything written (saves, dumps, messages) comes out byte for byte the same.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>

#include "core/PlayerState.h"
#include "platform/data/Format.h"
#include "platform/data/Json.h"
#include "platform/stores/Files.h"

namespace kg {
namespace {

using Reference = nlohmann::ordered_json;

TEST(JsonValue, ReadsAndWritesTextsAsTheReferenceLibraryDoes) {
  std::vector<std::string> texts = {
      "{}",
      "[]",
      "null",
      "true",
      "0",
      "-0",
      "17",
      "-17",
      "1.5",
      "-0.0",
      "1e3",
      "1E-7",
      "2.5e+20",
      "123456789012345678",
      "18446744073709551615",
      "18446744073709551616",
      "-9223372036854775808",
      "-9223372036854775809",
      "0.1",
      "1.0",
      "100000000000000000000",
      "1e15",
      "1e16",
      "0.0001",
      "0.00001",
      "3.4028234663852886e38",
      "5e-324",
      R"({"b":1,"a":[1,2,{"c":null}],"b":2})",
      R"(  {"money": 200, "units": [{"slot": 0, "level": 0}], "Damage": 1.1000000238418579}  )",
      "\xEF\xBB\xBF{\"bom\":true}",
      R"(["\"\\\/\b\f\n\r\t", "\u0001\u001f\u007f", "\u00e9\u20ac", "\ud83d\ude00", "é€😀"])",
      R"({"nested":{"deeper":{"deepest":[[[]],[{}]]}}})",
      "[1,\n2,\t3\r]",
  };
  // Objects of many names (the reader looks them up by an index past a few) with some named again.
  for (int names : {15, 16, 17, 200}) {
    std::string text = "{";
    for (int i = 0; i < names; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    texts.push_back(text + "\"k0\":\"again\",\"k" + std::to_string(names - 1) + "\":[1],\"new\":{}}");
  }
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 200));
    json::Json ours = json::Json::parse(text, nullptr, false);
    Reference theirs = Reference::parse(text, nullptr, false);
    ASSERT_FALSE(theirs.is_discarded());
    ASSERT_FALSE(ours.is_discarded());
    EXPECT_EQ(ours.dump(), theirs.dump());
    EXPECT_EQ(ours.dump(2), theirs.dump(2));
    EXPECT_EQ(ours.is_number_integer(), theirs.is_number_integer());
    EXPECT_EQ(ours.is_number(), theirs.is_number());
  }
}

// Short numbers are read without strtod; every number must still read as strtod rounds its text: at
// the edges of the exact range (2^53 digits, powers of ten up to 22 either way) and in random shapes.
TEST(JsonValue, ReadsNumbersAsStrtodRoundsThem) {
  std::vector<std::string> texts = {"0",
                                    "-0.0",
                                    "0.1",
                                    "-2.5e-3",
                                    "9007199254740992.0",
                                    "9007199254740993.0",
                                    "-9007199254740993e-5",
                                    "1e22",
                                    "1e23",
                                    "1e-22",
                                    "1e-23",
                                    "123456789e-22",
                                    "0.1e-21",
                                    "0.00000000000000000000000000001",
                                    "1.7976931348623157e308",
                                    "1e309",
                                    "4.9e-324",
                                    "1e-400",
                                    "1E+0022",
                                    "12345678901234567890.5",
                                    "18446744073709551616",
                                    "-9223372036854775809"};
  std::mt19937 random(53);
  auto digits = [&](size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += static_cast<char>('0' + random() % 10);
    return out;
  };
  for (int i = 0; i < 20000; ++i) {
    std::string text = random() % 2 ? "-" : "";
    std::string whole = digits(1 + random() % 18);
    if (whole.size() > 1 && whole[0] == '0') whole[0] = '1';  // JSON has no leading zeros
    text += whole;
    if (random() % 4 != 0) text += "." + digits(1 + random() % 18);
    if (random() % 2) text += (random() % 2 ? "e-" : "e") + std::to_string(random() % 30);
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    json::Json ours = json::Json::parse(text);
    Reference theirs = Reference::parse(text, nullptr, false);  // which refuses 1e309
    ASSERT_EQ(ours.is_number_integer(), theirs.is_number_integer());
    if (ours.is_number_integer()) {
      ASSERT_EQ(ours.dump(), theirs.dump());
      continue;
    }
    double expected = std::strtod(text.c_str(), nullptr), read = ours.get<double>();
    ASSERT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << read << " " << expected;
  }
}

TEST(JsonValue, RefusesWhatTheReferenceLibraryRefuses) {
  const char* texts[] = {
      "",
      " ",
      "{",
      "[1,]",
      "{\"a\":1,}",
      "{'a':1}",
      "{a:1}",
      "01",
      "1.",
      ".5",
      "-",
      "+1",
      "1e",
      "1e+",
      "0x10",
      "NaN",
      "Infinity",
      "tru",
      "nul",
      "[1 2]",
      "{\"a\" 1}",
      "\"unclosed",
      "\"tab\there\"",
      "\"\\x\"",
      "\"\\u12\"",
      "\"\\ud800\"",
      "\"\\udc00\"",
      "\"\\ud800\\u0041\"",
      "\"\xff\"",
      "\"\xc0\x80\"",
      "\"\xed\xa0\x80\"",
      "1 2",
      "[] x",
      "// comment\n{}",
      "{\"a\":1}/*x*/",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(Reference::parse(text, nullptr, false).is_discarded());
    EXPECT_TRUE(json::Json::parse(text, nullptr, false).is_discarded());
    EXPECT_THROW(json::Json::parse(text), json::JsonError);
  }
}

TEST(JsonValue, RefusesNestingDeeperThanItsLimit) {
  auto nested = [](int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
  };
  EXPECT_FALSE(json::Json::parse(nested(json::Json::kMaxDepth), nullptr, false).is_discarded());
  EXPECT_TRUE(json::Json::parse(nested(json::Json::kMaxDepth + 1), nullptr, false).is_discarded());
  EXPECT_TRUE(json::Json::parse(nested(100000), nullptr, false).is_discarded());
  EXPECT_TRUE(json::Json::parse(std::string(100000, '['), nullptr, false).is_discarded());
}

// Everything the game writes: the float fields of a record (through FloatJson) and the "{}" of a
// float (a stored game speed, messages) must be the reference's text, for typical and odd values.
std::vector<float> SampleFloats() {
  std::vector<float> v = {0.f,       -0.f,  1.f,   2.f,   0.1f,   1.1f,   1.5f,       0.25f, 1e-5f,    1e-4f,
                          123456.7f, 1e15f, 1e16f, 3e38f, 1e-38f, 1e-45f, 16777216.f, 0.3f,  7.f / 3.f};
  for (float f = 1.f; f < 50.f; f *= 1.1f) v.push_back(f);  // upgrade multipliers compound like this
  std::mt19937 random(15);
  for (int i = 0; i < 20000; ++i) {
    uint32_t bits = random();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (std::isfinite(f)) v.push_back(f);
  }
  return v;
}

TEST(JsonValue, WritesNumbersAsTheReferenceLibrariesDo) {
  for (float f : SampleFloats()) {
    SCOPED_TRACE(fmt::format("{}", f));
    ASSERT_EQ(ShortestText(f), fmt::format("{}", f));
    ASSERT_EQ(json::FloatJson(f).dump(), Reference(std::strtod(fmt::format("{}", f).c_str(), nullptr)).dump());
    double d = static_cast<double>(f) * 1.0000001;  // all 17 digits, as a run report's seconds
    ASSERT_EQ(ShortestText(d), fmt::format("{}", d));
    ASSERT_EQ(json::Json(d).dump(), Reference(d).dump());
  }
  for (double d : {NAN, INFINITY, -INFINITY}) EXPECT_EQ(json::Json(d).dump(), Reference(d).dump());
}

TEST(JsonValue, ObjectsKeepTheirOrderAndListsGrow) {
  json::Json j;
  j["z"] = 1;
  j["a"] = {{"x", 1.5}, {"y", "text"}};
  j["list"][2] = true;
  j["z"] = 2;
  j["vector"] = std::vector<int>{3, 4};
  j.update({{"z", 3}, {"added", false}});
  EXPECT_EQ(j.dump(), R"({"z":3,"a":{"x":1.5,"y":"text"},"list":[null,null,true],"vector":[3,4],"added":false})");
  EXPECT_TRUE(j.contains("a"));
  EXPECT_FALSE(j.contains("b"));
  EXPECT_THROW(std::as_const(j)["b"], json::JsonError);
  EXPECT_THROW(j["a"]["x"].get<std::string>(), json::JsonError);
  EXPECT_EQ(json::Json({1, 2}).dump(), "[1,2]");
  EXPECT_EQ(json::Json({{"one", 1}}).dump(), R"({"one":1})");
  EXPECT_EQ(json::Json::array({json::Json::object()}).dump(), "[{}]");
  EXPECT_EQ(json::Json::parse(R"({"a":[1,2.0]})"), json::Json({{"a", {1, 2}}}));
  EXPECT_EQ(json::Json("bad \xff byte").dump(), "\"bad \xEF\xBF\xBD byte\"");
}

// tests/web/record.json is a record as nlohmann-json wrote it (odd floats included: one that Grisu2
// writes with a digit more than the shortest, compounded multipliers). This build reads and writes it
// byte for byte; the browser test does the same with the browser build.
TEST(JsonValue, WritesTheSharedRecordTextByteForByte) {
  auto text = files::ReadText(std::filesystem::path(__FILE__).parent_path() / "../web/record.json");
  ASSERT_TRUE(text.has_value());
  PlayerState state;
  json::Problems problems;
  ASSERT_TRUE(FromSaveText(*text, state, problems));
  EXPECT_TRUE(problems.Empty()) << problems.Joined();
  EXPECT_EQ(ToSaveText(state), *text);
  EXPECT_EQ(state.SpeedAttack, 1.1f * 1.1f * 1.1f);
  EXPECT_EQ(state.DistanceAttack, 1.0000637f);
}

TEST(Format, FillsPatternsAsFmtDoes) {
  struct Case {
    std::string ours, theirs;
  };
  const Case cases[] = {
      {Format("Hero{}", 3), fmt::format("Hero{}", 3)},
      {Format("{} of {} ({})", size_t{2}, -7L, "x"), fmt::format("{} of {} ({})", size_t{2}, -7L, "x")},
      {Format("{}|{}|{}", 0.1, 1.0f, 1e20), fmt::format("{}|{}|{}", 0.1, 1.0f, 1e20)},
      {Format("{} {}", true, std::string_view("view")), fmt::format("{} {}", true, std::string_view("view"))},
      {Format("{:.2f} ms {:.0f}", 1.005, 2.5), fmt::format("{:.2f} ms {:.0f}", 1.005, 2.5)},
      {Format("{:.12e} {:.1e}", 123456.789, 1e-7), fmt::format("{:.12e} {:.1e}", 123456.789, 1e-7)},
      {Format("{{literal}} {}", std::string("s")), fmt::format("{{literal}} {}", std::string("s"))},
      {Format("no values"), fmt::format("no values")},
  };
  for (const Case& c : cases) EXPECT_EQ(c.ours, c.theirs);
  EXPECT_THROW(Format("{} {}", 1), std::invalid_argument);
  EXPECT_THROW(Format("{:x}", 1), std::invalid_argument);
  EXPECT_THROW(Format("{", 1), std::invalid_argument);
}

// Whole numbers take a shortcut to their shortest text that must give fmt's: at the ends of the range
// where every whole number is exact (2^24 for a float, 2^53 for a double), past them, and around them;
// and another to their text without decimals, up to 2^63.
TEST(Format, WritesNumbersAtTheEdgesOfTheWholeShortcutAsFmtDoes) {
  const float floats[] = {0.f,        -0.f,       1.f,        9.f,        10.f,   100.f,      1200.f,
                          16777215.f, 16777216.f, 16777217.f, 16777218.f, -9.f,   -1200.f,    -16777215.f,
                          8388607.5f, 0.1f,       1e-5f,      1.5f,       1e16f,  3.4e38f,    INFINITY,
                          -INFINITY,  NAN,        1e7f,       123456.f,   1e-45f, 123456789.f};
  for (float f : floats) {
    SCOPED_TRACE(fmt::format("{}", f));
    EXPECT_EQ(ShortestText(f), fmt::format("{}", f));
    EXPECT_EQ(Format("{:.0f} {:.2f} {:.3e}", f, f, f), fmt::format("{:.0f} {:.2f} {:.3e}", f, f, f));
  }
  constexpr double kTop = 0x1p53;
  const double doubles[] = {0.0,           -0.0,      1.0,      10.0,
                            kTop - 1,      kTop,      kTop + 2, -(kTop - 1),
                            -kTop,         1e15,      1e16,     123456789012345.0,
                            0x1p52 - 0.5,  0.1,       1e-5,     2.5,
                            -0.5,          1e20,      1e300,    1e308,
                            INFINITY,      -INFINITY, NAN,      4503599627370497.0,
                            0x1p63 - 1024, 0x1p63,    -0x1p63,  -(0x1p63 - 1024),
                            0x1p64};
  for (double d : doubles) {
    SCOPED_TRACE(fmt::format("{}", d));
    EXPECT_EQ(ShortestText(d), fmt::format("{}", d));
    EXPECT_EQ(Format("{:.0f} {:.1f} {:.3e}", d, d, d), fmt::format("{:.0f} {:.1f} {:.3e}", d, d, d));
  }
}

}  // namespace
}  // namespace kg
