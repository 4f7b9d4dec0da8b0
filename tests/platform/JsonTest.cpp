// Reading and writing JSON: the reading entry's depth limit, numbers that do not fit their field,
// numbers that are not finite, and error lines that stay short whatever the text holds.
#include <gtest/gtest.h>

#include <limits>

#include "platform/data/Json.h"
#include "platform/data/NumberFormat.h"

namespace kg {
namespace {

// The defaults are neither 0 nor -1, so a field that was left alone can be told from one that
// received a badly cast number.
struct Numbers {
  int i = 7;
  float f = 0.5f;
  std::vector<int> list;
  static constexpr auto Fields() {
    return std::tuple{json::F("i", &Numbers::i), json::F("f", &Numbers::f), json::F("list", &Numbers::list)};
  }
};

TEST(JsonParse, NestingDeeperThanTheLimitIsRefused) {
  // Builds balanced brackets: nested(3) is "[[[]]]".
  auto nested = [](int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
  };
  std::string why;
  EXPECT_FALSE(json::Parse(nested(65'625), &why)) << "a stack overflow in a recursive reader";
  EXPECT_NE(why.find("deeper than 64"), std::string::npos) << why;
  EXPECT_FALSE(json::Parse(std::string(200'000, '{'), &why));
  // The limit itself is still allowed; only a deeper text is refused.
  EXPECT_TRUE(json::Parse(nested(json::kMaxDepth)));
  EXPECT_TRUE(json::Parse(R"({"text":")" + std::string(1000, '[') + R"("})")) << "brackets in a string do not nest";
  EXPECT_FALSE(json::Parse("{\"a\":1", &why));
  EXPECT_EQ(why, "is not valid JSON");
  // The syntax breaks at ",]", before any deep nesting, yet the reason names the depth. The depth
  // check therefore has to run over the whole text and not stop at the first error.
  EXPECT_FALSE(json::Parse("{\"a\":1,]" + nested(100), &why));
  EXPECT_NE(why.find("deeper than 64"), std::string::npos) << "depth first, though the error comes sooner: " << why;
}

TEST(JsonRead, NumbersThatDoNotFitTheFieldAreProblemsAndKeepTheDefault) {
  const char* cases[] = {
      R"({"i":18446744073709551615})",  // read as -1 by a plain cast
      R"({"i":4294967296})",            // as 0
      R"({"i":3000000000})",            // as -1294967296
      R"({"i":-2147483649})",
      R"({"i":2.5})",
      R"({"f":1e39})",  // infinite as a float
      R"({"f":-1e300})",
  };
  // Each text is valid JSON, so the refusal comes from Read and not from Parse. Each sets one
  // field, hence exactly one problem, and both fields must still hold their defaults.
  for (const char* text : cases) {
    Numbers n;
    json::Problems problems;
    json::Read(*json::Parse(text), n, problems, "");
    EXPECT_EQ(problems.list.size(), 1u) << text;
    EXPECT_EQ(n.i, 7) << text;
    EXPECT_EQ(n.f, 0.5f) << text;
  }
  Numbers n;
  json::Problems problems;
  // The accepted side of the edges: -2147483648 is the lowest int, one above the refused
  // -2147483649, and 3.4e38 lies just under the largest float, about 3.4028e38.
  json::Read(*json::Parse(R"({"i":-2147483648,"f":3.4e38})"), n, problems, "");
  EXPECT_TRUE(problems.Empty()) << problems.Joined();
  EXPECT_EQ(n.i, std::numeric_limits<int>::min());
}

TEST(JsonRead, AnErrorLineStaysShortWhateverTheTextHolds) {
  std::string many = "{\"list\":[";
  // Every text ends with a comma, so the number 1 added after the loop closes the list as valid
  // JSON.
  for (int i = 0; i < 10'000; ++i) many += "\"" + std::string(100, 'x') + "\",";
  many += "1]}";
  Numbers n;
  json::Problems problems;
  json::Read(*json::Parse(many), n, problems, "");
  EXPECT_LT(problems.Joined().size(), 2000u);
  // Of the 10000 texts that are no int, 12 are told one by one and the other 9988 only counted.
  EXPECT_NE(problems.Joined().find("and 9988 more"), std::string::npos);
  // A wrong element still takes its place in the list: 10000 texts and the final 1 give 10001
  // entries, so later elements keep their positions.
  EXPECT_EQ(n.list.size(), 10'001u);
}

TEST(JsonWrite, NoNumberThatIsNotFiniteIsEverWritten) {
  const float inf = std::numeric_limits<float>::infinity();
  // JSON has no notation for infinity or NaN. An infinity becomes the largest finite float with
  // its sign, and NaN becomes zero, so the text can always be read again.
  EXPECT_EQ(json::FloatJson(inf).dump(), "3.4028235e+38");
  EXPECT_EQ(json::FloatJson(-inf).dump(), "-3.4028235e+38");
  EXPECT_EQ(json::FloatJson(std::numeric_limits<float>::quiet_NaN()).dump(), "0.0");
}

TEST(NumberFormat, AnyFloatFormats) {
  struct Case {
    double value;
    const char *f0, *f1, *n1;
  };
  // F0 writes no decimals, F1 one, and N1 one with commas between thousands. -0.04 rounds to zero
  // and must lose its minus sign; the values that are not finite come out as words, without commas
  // or decimals.
  const Case cases[] = {
      {1234.56, "1235", "1234.6", "1,234.6"},
      {-0.04, "0", "0.0", "0.0"},
      {1e20, "100000000000000000000", "100000000000000000000.0", "100,000,000,000,000,000,000.0"},
      {std::numeric_limits<double>::infinity(), "inf", "inf", "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf", "-inf", "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan", "nan", "nan"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberFormat::F0(c.value), c.f0);
    EXPECT_EQ(NumberFormat::F1(c.value), c.f1);
    EXPECT_EQ(NumberFormat::N1(c.value), c.n1);
  }
  // The largest float has 39 digits before the point; with 12 commas and ".0" the text is 53
  // characters long. Checking both ends shows that it was not cut short.
  std::string most = NumberFormat::N1(std::numeric_limits<float>::max());
  EXPECT_EQ(most.substr(0, 8), "340,282,");
  EXPECT_EQ(most.substr(most.size() - 2), ".0");
}

}  // namespace
}  // namespace kg
