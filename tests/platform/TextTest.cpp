// Text on screen: the compact number form, the interface font's metrics and the layout of a label in
// its rectangle (line breaks, alignment, the glyphs' rectangle and whether it fits).
#include <gtest/gtest.h>

#include "TempFolders.h"
#include "TestHost.h"
#include "platform/data/NumberFormat.h"
#include "platform/stores/Files.h"
#include "platform/widgets/TextLayout.h"

namespace kg {
namespace {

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
  EXPECT_FALSE(
      LayOutText("SPEED", size, {0, 0, word * 2, size * 0.4f}, TextAlign::Center).FitsIn({0, 0, word * 2, size * 0.4f}))
      << "too low a box";
  EXPECT_TRUE(LayOutText("", size, narrow, TextAlign::Center).lines.empty());
}

}  // namespace
}  // namespace kg
