/*
 * Animates widget fields by interpolation: each tween function reads the field's current value
 * when it is called, then gives Tweens::Custom a callback that writes the blend for progress t
 * straight into the widget. A start value must therefore be set before the call. UseWidgetStates
 * builds on this: it installs an onPlay handler that turns a state name into a group alpha tween,
 * joined by a scale tween for "In" and "Out".
 */
#include "platform/widgets/WidgetTweens.h"

namespace kg::WidgetTweens {

TweenHandle ImageColor(Image* image, Color to, float duration) {
  Color from = image->color;
  return Tweens::Custom(image->gameObject(), duration,
                        [image, from, to](float t) { image->color = Color::LerpUnclamped(from, to, t); });
}

TweenHandle MaterialColor(Image* image, Color to, float duration) {
  Color from = image->material.color;
  return Tweens::Custom(image->gameObject(), duration,
                        [image, from, to](float t) { image->material.color = Color::LerpUnclamped(from, to, t); });
}

// Writes x alone, so y stays free for other code. The unclamped blend follows an ease that passes
// 1: from 0 to 100, t = 1.1 gives 110.
TweenHandle AnchorPosX(RectTransform* rect, float to, float duration) {
  float from = rect->anchoredPosition.x;
  return Tweens::Custom(rect->gameObject(), duration,
                        [rect, from, to](float t) { rect->anchoredPosition.x = Mathf::LerpUnclamped(from, to, t); });
}

TweenHandle Size(RectTransform* rect, Vector2 to, float duration) {
  Vector2 from = rect->sizeDelta;
  return Tweens::Custom(rect->gameObject(), duration,
                        [rect, from, to](float t) { rect->sizeDelta = Vector2::LerpUnclamped(from, to, t); });
}

TweenHandle GroupAlpha(CanvasGroup* group, float to, float duration) {
  float from = group->alpha;
  return Tweens::Custom(group->gameObject(), duration,
                        [group, from, to](float t) { group->alpha = Mathf::LerpUnclamped(from, to, t); });
}

void UseWidgetStates(Animator& animator) {
  GameObject* object = animator.gameObject();
  CanvasGroup* group = object->GetComponent<CanvasGroup>();
  if (!group) group = object->AddComponent<CanvasGroup>();
  animator.onPlay = [object, group](const std::string& state) {
    if (state == "In") {
      object->SetLocalScale(Vector3::One() * 0.8f);
      Tweens::Scale(object, Vector3::One(), 0.3f).SetEase(Ease::OutBack);
      group->alpha = 0;
      GroupAlpha(group, 1, 0.2f);
    } else if (state == "Out") {
      // No start is set here, so the fade begins at whatever alpha the group has now.
      Tweens::Scale(object, Vector3::One() * 0.8f, 0.25f);
      GroupAlpha(group, 0, 0.25f);
    } else if (state == "FadeIn") {
      group->alpha = 1;
      GroupAlpha(group, 0, 0.5f);
    } else if (state == "FadeOut") {
      group->alpha = 0;
      GroupAlpha(group, 1, 0.5f);
    }
  };
}

}  // namespace kg::WidgetTweens
