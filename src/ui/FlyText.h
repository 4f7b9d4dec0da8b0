// FlyText: a short-lived number rising over the battle (damage dealt, coins paid), shown after its
// delay and gone 0.6 s of game time after it was made; many hits on one spot stack their numbers in
// rows above it instead of on top of each other. A number that is gone hides its object, which the
// next number uses again (a burst of hits makes dozens a second). UpdateInformer: the notice of a
// bought permanent upgrade, dressed by the upgrade's type. Both run on game time in Update.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Tween.h"
#include "platform/widgets/Widgets.h"

namespace kg {

class FlyText final : public Behaviour {
 public:
  // A number's box on the canvas: centre and size, canvas units.
  struct Box {
    Vector2 at;
    Vector2 size;
  };
  static constexpr int kRows = 4;        // numbers a stack over one spot holds
  static constexpr float kTouch = 0.5f;  // canvas units two boxes may share and still read as clear

  // Where a new number of `size` over `at` shows: `at`, or right above the numbers of `live` in its way
  // while that stack holds fewer than kRows; over a taller stack, at `at` again.
  static Vector2 Spread(Vector2 at, Vector2 size, const std::vector<Box>& live);
  // This number's box as it stands.
  Box Footprint() const;

  Ref<Text> text;
  Ref<RectTransform> rect;
  Ref<Image> icon;
  std::string damage;  // icon picture of damage numbers
  std::string coins;   // icon picture of coin numbers
  static constexpr float kSeconds = 0.6f;
  float time = kSeconds;
  TweenHandle scale_tween;

  // Shows `str` as a new number: every value a shown number changes goes back to the template's.
  void Init(const std::string& str, Color color, float delay);
  // Whether this number is gone and its object free for the next.
  bool IsSpare() const { return !gameObject()->ActiveSelf(); }
  void loopDelay();
  void Update() override;

 private:
  // The width of the text's glyphs, measured again only when the text or its size changed: every new
  // number asks it of every live one.
  float GlyphsWidth() const;
  mutable std::string measured_;
  mutable float measuredSize_ = -1, measuredWidth_ = 0;
  // The template's text size and box, which a title changes.
  struct Shape {
    float fontSize = 0;
    Vector2 size;
    bool taken = false;
  } shape_;
};

class UpdateInformer : public Behaviour {
 public:
  // By upgrade type: 0 addStartUnit, 1 addOpenSlot, 2 addMoney.
  std::vector<std::string> icons;
  Ref<Image> icon;
  Ref<Image> bg;
  std::vector<Color> bg_colors;
  std::vector<std::string> txt_labels;
  Ref<Text> txt_label;

  // Throws std::out_of_range for `i` outside the three types.
  void ShowInformer(int i);
};

}  // namespace kg
