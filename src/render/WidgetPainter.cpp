// The widget painter and its picture book.
#include "render/WidgetPainter.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/widgets/TextLayout.h"
#include "platform/widgets/Widgets.h"
#include "render/Models.h"
#include "render/Palette.h"
#include "render/Portraits.h"

namespace kg::render {

namespace {

using namespace palette;

struct Picture {
  std::string_view name;
  enum Kind { kCard, kButton, kPill, kIcon, kFrame, kLabel, kSkin, kSwitch } kind;
  Color color;            // multiplied by the image's colour
  std::string_view icon;  // for kIcon: the icon font glyph; for kLabel: the text
};

constexpr Picture kPictures[] = {
    {"panel", Picture::kCard, Color::White(), {}},
    {"banner", Picture::kCard, Color::White(), {}},
    {"bar_back", Picture::kPill, Color::White(), {}},
    {"button_green", Picture::kButton, kButton, {}},
    {"button_blue", Picture::kButton, Hex(0x4A90C2), {}},
    {"button_grey", Picture::kButton, kButtonOff, {}},
    {"button_red", Picture::kButton, Hex(0xD9483B), {}},
    {"button_slate", Picture::kButton, Hex(0x55657D), {}},  // a quiet face that still sets off what is on it
    {"icon_hero", Picture::kIcon, Color::White(), "person"},
    {"icon_merge", Picture::kIcon, Color::White(), "merge"},
    {"icon_slot", Picture::kIcon, Color::White(), "lock"},
    {"icon_coin", Picture::kIcon, kGold, "coin"},
    {"icon_diamond", Picture::kIcon, kGem, "diamond"},
    {"icon_pause", Picture::kIcon, Color::White(), "pause"},
    {"icon_settings", Picture::kIcon, Color::White(), "gear"},
    {"icon_shop", Picture::kIcon, Color::White(), "shop"},
    {"icon_close", Picture::kIcon, Color::White(), "close"},
    {"icon_refresh", Picture::kIcon, Color::White(), "refresh"},
    {"icon_hand", Picture::kIcon, Color::White(), "hand"},
    {"icon_heart", Picture::kIcon, Hex(0xF0584B), "heart"},
    {"icon_shield", Picture::kIcon, kGem, "shield"},
    {"icon_bolt", Picture::kIcon, kGold, "bolt"},
    {"icon_hit", Picture::kIcon, Hex(0xFF8A4C), "hit"},
    {"speed_x1", Picture::kLabel, Color::White(), "\u00d71"},  // the speed it runs at: x1, x2
    {"speed_x2", Picture::kLabel, kGold, "\u00d72"},
    {"switch_on", Picture::kSwitch, kButton, "on"},  // the knob at the right
    {"switch_off", Picture::kSwitch, kButtonOff, {}},
    {"icon_lock", Picture::kIcon, Color::White(), "lock"},
    {"frame_selected", Picture::kFrame, Color::White(), {}},
    {"skin_next", Picture::kIcon, Color::White(), "person"},
    // Bonus cards: each kind its own picture; the timed bonuses warmer than the lasting ones.
    {"card_damage", Picture::kIcon, kGold, "bolt"},                // harder hits
    {"card_damage_rush", Picture::kIcon, Hex(0xFF8A4C), "flame"},  // damage for a while
    {"card_speed", Picture::kIcon, Hex(0x7FD3F7), "speed"},        // faster shots
    {"card_rapid", Picture::kIcon, Hex(0xFFB648), "gauge"},        // rapid fire for a while
    {"card_range", Picture::kIcon, Hex(0x7FD3F7), "range"},        // longer range
    {"card_range_rush", Picture::kIcon, Hex(0x9BE38F), "radar"},   // range for a while
    {"card_income", Picture::kIcon, kGold, "rising"},              // more coins per kill
    {"card_coin_rush", Picture::kIcon, Hex(0xFFB648), "coin"},     // coins for a while
    {"card_coins", Picture::kIcon, kGold, "wallet"},               // a bag of coins at once
    {"card_hero", Picture::kIcon, Color::White(), "person"},
    {"card_slot", Picture::kIcon, kGold, "unlock"},
    {"card_merge", Picture::kIcon, Color::White(), "merge"},
    {"card_heal", Picture::kIcon, Hex(0x7BD88F), "heal"},
    {"card_health", Picture::kIcon, Hex(0xF0584B), "heart"},
    {"card_shield", Picture::kIcon, kGem, "shield"},
};

// A skin's picture: the hero wearing it (render/Portraits), on a round plate, the same for every skin,
// that sets it off from any face it sits on.
constexpr Picture kSkinPicture{"", Picture::kSkin, Color::White(), {}};

// An icon the book does not know shows as a star, so it reads as a mark rather than a blank card.
constexpr Picture kUnknownIcon{"", Picture::kIcon, Color::White(), "star"};

// Exact names go before prefixes: "skin_next" has its own entry and must not be taken for a
// numbered skin. An unlisted "icon_" name gets the star, and anything else returns null, which
// DrawImage draws as a plain card.
const Picture* FindPicture(std::string_view name) {
  for (const Picture& p : kPictures)
    if (p.name == name) return &p;
  if (name.starts_with("skin_")) return &kSkinPicture;
  return name.starts_with("icon_") ? &kUnknownIcon : nullptr;
}

int SkinOf(std::string_view name) {
  int variant = 0;
  for (char c : name.substr(5)) variant = c >= '0' && c <= '9' ? variant * 10 + (c - '0') : variant;
  return variant;
}

// `alpha` is the fade gathered from the canvas groups above, applied on top of both colours' own
// alpha.
Color Multiply(Color a, Color b, float alpha) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha}; }

// The widgets' rectangle and the batch's are separate types with the same four fields.
Rect ToBatch(const kg::Rect& r) { return {r.x, r.y, r.width, r.height}; }

void DrawImage(UiBatch& batch, const Image& image, Rect r, float alpha) {
  const float fill = std::clamp(image.fillAmount, 0.f, 1.f);
  if (fill <= 0) return;
  if (image.sprite.empty()) {
    batch.RoundedRect({r.x, r.y, r.width * fill, r.height}, 0, Multiply(image.color, Color::White(), alpha));
    return;
  }
  const Picture* picture = FindPicture(image.sprite);
  Color color = Multiply(image.color, picture ? picture->color : Color::White(), alpha);
  float shortSide = std::min(r.width, r.height);
  switch (picture ? picture->kind : Picture::kCard) {
    case Picture::kCard:
      batch.RoundedRect({r.x, r.y, r.width * fill, r.height}, std::min(36.f, shortSide * 0.3f), color);
      break;
    case Picture::kPill: batch.RoundedRect({r.x, r.y, r.width * fill, r.height}, r.height / 2, color); break;
    case Picture::kButton: {  // a darker rim below the face makes it read as pressable
      float radius = std::min(40.f, shortSide * 0.3f), lip = std::max(6.f, r.height * 0.06f);
      Color rim{color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, color.a};
      batch.RoundedRect({r.x, r.y, r.width * fill, r.height}, radius, rim);
      batch.RoundedRect({r.x, r.y, r.width * fill, r.height - lip}, radius, color);
      break;
    }
    case Picture::kIcon:
      batch.Icon(picture->icon, r.Center(), shortSide * 0.8f, color, shortSide * 0.04f,
                 kOutline.WithAlpha(0.5f * alpha));
      break;
    case Picture::kSkin: {
      Rect plate{r.Center().x - shortSide / 2, r.Center().y - shortSide / 2, shortSide, shortSide};
      float rim = shortSide * 0.04f;
      batch.RoundedRect(plate, shortSide / 2, kSkinPlateRim.WithAlpha(alpha));
      batch.RoundedRect({plate.x + rim, plate.y + rim, plate.width - 2 * rim, plate.height - 2 * rim},
                        shortSide / 2 - rim, kSkinPlate.WithAlpha(alpha));
      batch.Picture(plate, Portraits::Cell(SkinOf(image.sprite)), color);
      break;
    }
    case Picture::kSwitch: {  // a track in the state's colour, its knob at the right when on
      Rect track{r.Center().x - shortSide, r.y, shortSide * 2, shortSide};
      float inset = shortSide * 0.1f, knob = shortSide - 2 * inset;
      batch.RoundedRect(track, shortSide / 2, color);
      float x = picture->icon.empty() ? track.x + inset : track.x + track.width - inset - knob;
      batch.RoundedRect({x, r.y + inset + knob * 0.06f, knob, knob}, knob / 2, kOutline.WithAlpha(0.3f * alpha));
      batch.RoundedRect({x, r.y + inset, knob, knob}, knob / 2, Color{1, 1, 1, alpha});
      break;
    }
    case Picture::kLabel:
      batch.Text(picture->icon, r.Center(), shortSide * 0.45f, color, TextAlign::Center, shortSide * 0.03f,
                 kOutline.WithAlpha(0.85f * alpha));
      break;
    case Picture::kFrame: {  // an outline: four bars around the rectangle
      float t = std::max(6.f, shortSide * 0.05f);
      batch.RoundedRect({r.x, r.y, r.width, t}, 0, color);
      batch.RoundedRect({r.x, r.y + r.height - t, r.width, t}, 0, color);
      batch.RoundedRect({r.x, r.y, t, r.height}, 0, color);
      batch.RoundedRect({r.x + r.width - t, r.y, t, r.height}, 0, color);
      break;
    }
  }
}

// `scale`: how much the rectangle's own and its parents' scales enlarge it (a popping label). The
// lines sit where the interface's text layout puts them, which is what headless runs report.
void DrawText(UiBatch& batch, const Text& text, Rect r, float scale, float alpha) {
  if (text.text.empty()) return;
  // The rectangle arrives already scaled, so the font size is scaled to match before the layout;
  // otherwise a popping label would break its lines differently as it grows.
  const float size = text.fontSize * scale;
  Color color = text.color.WithAlpha(text.color.a * alpha);
  // Light text gets a dark outline, so it reads over the scene as well as on panels.
  float luminance = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
  // At size 40 a white label gets an outline of 2.8. Darker text gets 0, which makes the batch
  // skip the outline pass.
  float outline = luminance > 0.55f ? size * 0.07f : 0.f;
  TextLayout layout = LayOutText(text.text, size, {r.x, r.y, r.width, r.height}, text.alignment);
  // The layout has already applied the alignment to `line.x`, so each line is drawn from its left
  // end; aligning again would shift it twice.
  for (const TextLine& line : layout.lines)
    batch.Text(line.text, {line.x, line.middle}, size, color, TextAlign::Left, outline,
               kOutline.WithAlpha(0.85f * color.a));
}

// `frame`: what the object's parent hands it (see WidgetFrame).
void Paint(UiBatch& batch, const GameObject& object, float alpha, const WidgetFrame& frame) {
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  if (auto* group = object.GetComponent<CanvasGroup>()) alpha *= std::clamp(group->alpha, 0.f, 1.f);
  if (alpha <= 0.002f) return;
  auto* rect = object.GetComponent<RectTransform>();
  const WidgetPlace placed = frame.Place(object, rect, object.GetComponent<Canvas>() != nullptr);
  if (rect) {
    Rect r = ToBatch(placed.canvas);
    if (auto* image = object.GetComponent<Image>(); image && image->enabled) DrawImage(batch, *image, r, alpha);
    if (auto* slider = object.GetComponent<Slider>()) {
      float inset = std::max(4.f, r.height * 0.18f);
      Rect inner{r.x + inset, r.y + inset, (r.width - 2 * inset) * std::clamp(slider->Normalized(), 0.f, 1.f),
                 r.height - 2 * inset};
      batch.RoundedRect(inner, inner.height / 2, kGold.WithAlpha(alpha));
    }
    if (auto* text = object.GetComponent<Text>(); text && text->enabled) {
      float laidOut = placed.layout.height;
      DrawText(batch, *text, r, laidOut > 0 ? r.height / laidOut : 1.f, alpha);
    }
  }
  for (const GameObject* child : object.Children()) Paint(batch, *child, alpha, placed.inside);
}

}  // namespace

bool KnowsPicture(std::string_view sprite) {
  const Picture* picture = FindPicture(sprite);
  return picture && picture != &kUnknownIcon;
}

void PaintWidgets(UiBatch& batch) {
  std::vector<Canvas*> canvases = FindObjectsOfType<Canvas>();
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* canvas : canvases) {
    const GameObject& top = *canvas->gameObject();
    Paint(batch, top, 1.f, WidgetFrame::Of(top.Parent()));
  }
}

}  // namespace kg::render
