// The renderer draws each label's glyphs exactly where the interface's text layout says, so the glyph
// rectangles a headless run reports (`dump ui`) are the ones on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "TestHost.h"
#include "platform/widgets/TextLayout.h"
#include "platform/widgets/Widgets.h"
#include "render/Font.h"
#include "render/WidgetPainter.h"

namespace kg::render {
namespace {

TEST(TextPlacement, TheDrawnGlyphsCoverTheLayoutsRectangle) {
  test::TestHost host;
  FontAtlas atlas;
  atlas.Load(KG_FONT_TEXT, KG_FONT_ICONS);
  GameObject* root = GameObject::Create("UI");
  root->AddComponent<Canvas>();
  GameObject* label = GameObject::Create("Label", root);
  auto* rect = label->AddComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = {0, 0};
  rect->pivot = {0, 0};
  rect->anchoredPosition = {120, 300};
  rect->sizeDelta = {260, 200};
  label->SetLocalScale({1.3f, 1.3f, 1});  // a popping label draws larger
  auto* text = label->AddComponent<kg::Text>();
  text->text = "NOT ENOUGH COINS, Wave 12";
  text->fontSize = 44;
  text->color = {0.1f, 0.1f, 0.1f, 1};  // dark: no outline pass
  text->alignment = kg::TextAlign::Right;

  UiBatch batch(&atlas);
  PaintWidgets(batch);
  const auto& v = batch.Vertices();
  ASSERT_FALSE(v.empty());
  kg::Rect drawn = rect->CanvasRect();
  const float size = text->fontSize * drawn.height / rect->LayoutRect().height;
  // Each glyph quad carries the distance field's padding around the glyph's coverage, in whole atlas
  // pixels (rounded out from the padding, and the coverage's box).
  const float atlasPixel = size / (FontAtlas::kBakePixels * FontAtlas::kTextAtlasScale);
  const float pad = std::ceil(FontAtlas::kPadding * FontAtlas::kTextAtlasScale) * atlasPixel;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const UiVertex& vertex : v) {
    if (vertex.mode != static_cast<float>(UiBatch::kGlyph)) continue;
    x0 = std::min(x0, vertex.x), y0 = std::min(y0, vertex.y), x1 = std::max(x1, vertex.x), y1 = std::max(y1, vertex.y);
  }
  TextLayout layout = LayOutText(text->text, size, drawn, text->alignment);
  ASSERT_GE(layout.lines.size(), 2u) << "a label of several lines";
  EXPECT_NEAR(x0 + pad, layout.ink.x, atlasPixel);
  EXPECT_NEAR(y0 + pad, layout.ink.y, atlasPixel);
  EXPECT_NEAR(x1 - pad, layout.ink.x + layout.ink.width, atlasPixel);
  EXPECT_NEAR(y1 - pad, layout.ink.y + layout.ink.height, atlasPixel);
}

// The layout asks the font for a pair's kerning when text first needs it; the atlas reads every pair
// when it bakes. Both must give the same spacing for every pair, in whatever order they are asked.
TEST(TextPlacement, TheLayoutKernsEveryPairAsTheAtlasDoes) {
  FontAtlas atlas;
  atlas.Load(KG_FONT_TEXT, KG_FONT_ICONS);
  FontMetrics font(KG_FONT_TEXT);
  ASSERT_TRUE(font.Loaded()) << font.Problem();
  const std::vector<uint32_t>& codepoints = FontMetrics::Codepoints();
  int kerned = 0;
  for (int pass = 0; pass < 2; ++pass)  // the second pass reads what the first remembered
    for (auto a = codepoints.rbegin(); a != codepoints.rend(); ++a)
      for (uint32_t b : codepoints) {
        ASSERT_EQ(font.Kerning(*a, b), atlas.Kerning(*a, b)) << std::hex << *a << " " << b;
        kerned += pass == 0 && font.Kerning(*a, b) != 0;
      }
  EXPECT_GT(kerned, 100) << "the text font kerns";
  EXPECT_EQ(font.Kerning('A', 0x4E2D), 0.f) << "a character the font lacks is not kerned";
}

}  // namespace
}  // namespace kg::render
