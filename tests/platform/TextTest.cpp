// Text on screen: the compact number form, the interface font's metrics and the layout of a label in
// its rectangle (line breaks, alignment, the glyphs' rectangle and whether it fits).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "TempFolders.h"
#include "TestHost.h"
#include "platform/data/NumberFormat.h"
#include "platform/stores/Files.h"
#include "platform/widgets/TextLayout.h"

namespace kg {
namespace {

// Digits past the tenth are cut, not rounded, so 999999 is 999.9K rather than 1M, and 1250 is
// 1.2K. A tenth of zero is left out. Below 1000 there is no tenth at all, and from 1e15, past the
// T form, the number takes an exponent.
TEST(NumberFormat, CompactRoundsDownToAFewCharactersUpToTheLargestFloat) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {999.9, "999"},
      {1000, "1K"},
      {1250, "1.2K"},
      {12345, "12.3K"},
      {999999, "999.9K"},
      {1000000, "1M"},
      {123456789, "123.4M"},
      {2147483647, "2.1B"},
      {999999999999999, "999.9T"},
      {1e15, "1e15"},
      {3.4028234663852886e38, "3.4e38"},
      {-12345, "-12.3K"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberFormat::Compact(c.value), c.text) << c.value;
}

// printf's text of the value rounded half away from zero, as the number formats promise.
std::string PrintfFixed(double value, int decimals) {
  double scale = std::pow(10.0, decimals);
  // printf alone rounds an exact tie to the even digit: 0.25 would print as 0.2. Rounding first
  // gives round(2.5) / 10 = 0.3. From 2 to the power 52 on, a double has no fraction left, and
  // scaling it up and down could only change its last digits.
  double rounded = std::fabs(value) < 0x1p52 ? std::round(value * scale) / scale : value;
  char text[400];
  // A small negative such as -0.04 rounds to -0.0, which printf would write as "-0.0". It compares
  // equal to 0, so a plain zero is printed instead.
  std::snprintf(text, sizeof text, "%.*f", decimals, rounded == 0 ? 0 : rounded);
  return text;
}

TEST(NumberFormat, WholeNumbersAndTenthsReadAsPrintfWritesThem) {
  // Chosen edges: ties on either side of zero, carries such as 999.95 to 1000.0, and the last
  // double with a fraction, 0x1p52 - 0.5, beside larger ones that have none.
  std::vector<double> values = {0,
                                -0.0,
                                0.05,
                                -0.05,
                                0.049999999999999996,
                                0.15,
                                0.25,
                                0.35,
                                -0.35,
                                2.5,
                                -2.5,
                                999.95,
                                1234.45,
                                1e14 - 0.05,
                                1e14 - 0.06,
                                99999999999999.94,
                                1e14,
                                1e15 - 1,
                                1e15,
                                0x1p52 - 0.5,
                                0x1p52,
                                0x1p53 + 2,
                                3.4028234663852886e38,
                                1e300,
                                -1e300};
  std::mt19937_64 random(28);
  for (int i = 0; i < 200000; ++i) {
    // Any magnitude up to 10^17, with halves and tenths that lie on the rounding's edges.
    double magnitude = std::pow(10.0, std::uniform_real_distribution<double>(-3, 17)(random));
    // A third of the values are rounded to hundredths, a third end in a half, and a third keep
    // their random digits.
    double value = i % 3 == 0   ? std::round(magnitude * 100) / 100
                   : i % 3 == 1 ? std::round(magnitude) + 0.5
                                : magnitude;
    values.push_back(i % 2 ? -value : value);
    values.push_back(static_cast<float>(value));  // the damage and coins the game shows are floats
  }
  for (double v : values) {
    // ASSERT stops at the first mismatch; with more than 400000 values, EXPECT could flood the
    // log.
    ASSERT_EQ(NumberFormat::F0(v), PrintfFixed(v, 0)) << v;
    ASSERT_EQ(NumberFormat::F1(v), PrintfFixed(v, 1)) << v;
  }
  EXPECT_EQ(NumberFormat::N1(-1234567.25), "-1,234,567.3");
  // The carry comes before the grouping: 999.95 becomes 1000.0, which then needs a comma.
  EXPECT_EQ(NumberFormat::N1(999.95), "1,000.0");
  // 1e300 has 301 digits, so its first group is a single 1. Only the start is compared, as the
  // exact digits further on are not all zeros.
  EXPECT_EQ(NumberFormat::N1(1e300).substr(0, 8), "1,000,00");
}

TEST(FontMetrics, TheInterfaceFontIsReadAndAMissingOneIsEstimated) {
  const FontMetrics& font = FontMetrics::Interface();
  ASSERT_TRUE(font.Loaded()) << font.Problem();
  EXPECT_GT(font.Ascent(), 0);
  EXPECT_LT(font.Descent(), 0);
  EXPECT_GT(font.Measure("WWW", 52), font.Measure("iii", 52));
  EXPECT_FLOAT_EQ(font.Measure("12", 104), 2 * font.Measure("12", 52)) << "widths scale with the size";
  EXPECT_EQ(font.Find(0x4E2D).advance, font.Find(0xFFFD).advance) << "a character the interface lacks draws as U+FFFD";

  FontMetrics missing("/no/such/font.ttf");
  EXPECT_FALSE(missing.Loaded());
  EXPECT_NE(missing.Problem().find("/no/such/font.ttf"), std::string::npos);
  EXPECT_GT(missing.Measure("abc", 52), 0) << "an estimate, not nothing";
}

// The browser build measures with baked measurements: they must measure exactly as the font file does.
TEST(FontMetrics, BakedMeasurementsMeasureAsTheFontFile) {
  const FontMetrics& font = FontMetrics::Interface();
  ASSERT_TRUE(font.Loaded()) << font.Problem();
  const std::string path = (test::FreshFolder("metrics") / "text.kgm").string();
  font.SaveBaked(path);
  const FontMetrics baked(FontMetrics::Baked{}, path);
  ASSERT_TRUE(baked.Loaded()) << baked.Problem();
  EXPECT_EQ(baked.Ascent(), font.Ascent());
  EXPECT_EQ(baked.Descent(), font.Descent());
  // Counts the pairs that have kerning. Without it, a font giving 0 for every pair would pass the
  // comparison below and prove nothing.
  int kerned = 0;
  for (uint32_t a : FontMetrics::Codepoints()) {
    const FontMetrics::Glyph &mine = baked.Find(a), &theirs = font.Find(a);
    EXPECT_EQ(std::tie(mine.advance, mine.x0, mine.y0, mine.x1, mine.y1),
              std::tie(theirs.advance, theirs.x0, theirs.y0, theirs.x1, theirs.y1))
        << a;
    for (uint32_t b : FontMetrics::Codepoints()) {
      EXPECT_EQ(baked.Kerning(a, b), font.Kerning(a, b)) << a << " " << b;
      kerned += font.Kerning(a, b) != 0;
    }
  }
  EXPECT_GT(kerned, 0) << "the font has kerning pairs to bake";

  const std::string bytes = *files::ReadText(path);
  // Cut short, run on by one byte, and shifted by four characters in front: each must be refused
  // rather than read in part.
  for (const std::string& damaged : {bytes.substr(0, bytes.size() / 2), bytes + "x", std::string("KGTX") + bytes}) {
    files::WriteAtomic(path, damaged);
    EXPECT_FALSE(FontMetrics(FontMetrics::Baked{}, path).Loaded());
  }
  const FontMetrics missing(FontMetrics::Baked{}, "/no/such/text.kgm");
  EXPECT_NE(missing.Problem().find("/no/such/text.kgm"), std::string::npos);
  EXPECT_GT(missing.Measure("abc", 52), 0) << "an estimate, not nothing";
}

TEST(TextLayout, BreaksAtSpacesAlignsAndTellsWhetherTheGlyphsFit) {
  const FontMetrics& font = FontMetrics::Interface();
  const float size = 40;
  const float word = font.Measure("SPEED", size);
  // One and a half words of width holds one word but not two, which forces the break at the space.
  Rect box{100, 200, word * 1.5f, 300};
  TextLayout two = LayOutText("SPEED SPEED", size, box, TextAlign::Left);
  ASSERT_EQ(two.lines.size(), 2u);
  EXPECT_EQ(two.lines[0].text, "SPEED");
  EXPECT_EQ(two.lines[0].x, box.x);
  EXPECT_NEAR(two.lines[1].middle - two.lines[0].middle, size * 1.15f, 1e-3f);
  EXPECT_NEAR((two.lines[0].middle + two.lines[1].middle) / 2, box.y + box.height / 2, 1e-3f) << "centred as a block";
  EXPECT_TRUE(two.FitsIn(box));
  EXPECT_GT(two.ink.height, size * 1.15f) << "the glyphs of both lines";

  TextLayout right = LayOutText("SPEED", size, box, TextAlign::Right);
  EXPECT_NEAR(right.lines[0].x + right.lines[0].width, box.x + box.width, 1e-3f);
  TextLayout centred = LayOutText("SPEED", size, box, TextAlign::Center);
  EXPECT_NEAR(centred.lines[0].x, box.x + (box.width - word) / 2, 1e-3f);

  Rect narrow{0, 0, word / 2, 100};
  TextLayout clipped = LayOutText("SPEED", size, narrow, TextAlign::Center);
  EXPECT_EQ(clipped.lines.size(), 1u) << "a word longer than the box keeps its line";
  EXPECT_FALSE(clipped.FitsIn(narrow));
  // At size 40 this box is only 16 high, too low for the capitals, though it is two words wide:
  // the height alone makes it fail.
  EXPECT_FALSE(
      LayOutText("SPEED", size, {0, 0, word * 2, size * 0.4f}, TextAlign::Center).FitsIn({0, 0, word * 2, size * 0.4f}))
      << "too low a box";
  // Empty text gives no line at all, so lines[0] may not be read without a check.
  EXPECT_TRUE(LayOutText("", size, narrow, TextAlign::Center).lines.empty());
}

}  // namespace
}  // namespace kg
