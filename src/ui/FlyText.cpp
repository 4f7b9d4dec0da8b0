#include "ui/FlyText.h"

#include <cmath>

#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "platform/widgets/TextLayout.h"

namespace kg {

Vector2 FlyText::Spread(Vector2 at, Vector2 size, const std::vector<Box>& live) {
  // Boxes that only touch leave each other clear.
  auto covers = [&](const Box& b, float y) {
    return std::abs(b.at.x - at.x) < (b.size.x + size.x) / 2 - kTouch &&
           std::abs(b.at.y - y) < (b.size.y + size.y) / 2 - kTouch;
  };
  // Climb over every number in the way; each is climbed at most once, since the climb only goes up.
  float y = at.y;
  int climbed = 0;
  for (bool moved = true; moved && climbed < kRows;) {
    moved = false;
    for (const Box& b : live)
      if (covers(b, y)) y = b.at.y - (b.size.y + size.y) / 2, moved = true, ++climbed;  // canvas y grows downwards
  }
  return {at.x, climbed < kRows ? y : at.y};
}

FlyText::Box FlyText::Footprint() const {
  // The glyphs and their icon, a line's height (as lines of text stand apart) high. Every number's
  // icon is as wide, so the box may stay centred on the glyphs for telling which boxes overlap.
  auto* iconRect = icon->gameObject()->GetComponent<RectTransform>();
  float width = GlyphsWidth() + (iconRect ? iconRect->sizeDelta.x : 0.f);
  return {rect->anchoredPosition, {width, 1.15f * text->fontSize}};
}

void FlyText::Init(const std::string& str, Color color, float delay) {
  if (!shape_.taken) shape_ = {text->fontSize, rect->sizeDelta, true};
  text->fontSize = shape_.fontSize;
  rect->sizeDelta = shape_.size;
  icon->gameObject()->SetActive(true);
  time = kSeconds;  // longer than any delay: no wait of the number this object showed before is left
  gameObject()->SetLocalScale(Vector3::One());
  gameObject()->SetActive(true);
  text->text = str;
  text->color = color;
  text->gameObject()->SetActive(false);
  Invoke("loopDelay", delay, [this] { loopDelay(); });
  // The delay is the only sign of the kind of number: coins come late, damage at once.
  icon->sprite = delay != 0 ? coins : damage;
  // The icon just before the number's first glyph, so that it reads with its own number.
  if (auto* iconRect = icon->gameObject()->GetComponent<RectTransform>())
    iconRect->anchoredPosition.x = (rect->sizeDelta.x - GlyphsWidth() - iconRect->sizeDelta.x) / 2;
}

float FlyText::GlyphsWidth() const {
  const Text& shown = *text;
  if (shown.text != measured_ || !SameBits(shown.fontSize, measuredSize_)) {
    measured_ = shown.text;
    measuredSize_ = shown.fontSize;
    measuredWidth_ = FontMetrics::Interface().Measure(measured_, measuredSize_);
  }
  return measuredWidth_;
}

void FlyText::loopDelay() {
  text->gameObject()->SetActive(true);
  gameObject()->SetLocalScale(Vector3::One() * 1.3f);
  scale_tween = Tweens::Scale(gameObject(), Vector3::One(), 0.3f);
}

void FlyText::Update() {
  float dt = Time::DeltaTime();
  rect->anchoredPosition.y -= 50.f * dt;  // canvas y grows downwards: this rises on screen
  time -= dt;
  if (time <= 0) {
    scale_tween.Kill();
    gameObject()->SetActive(false);
  }
}

void UpdateInformer::ShowInformer(int i) {
  auto at = static_cast<size_t>(i);
  icon->sprite = icons.at(at);
  bg->color = bg_colors.at(at);
  txt_label->text = txt_labels.at(at);
}

}  // namespace kg
