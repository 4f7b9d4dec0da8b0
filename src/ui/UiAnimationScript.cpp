/*
 * Plays a panel's entrance and exit as delayed steps on a shared index, curAObject. Enabling notes
 * the full background size and fade colour, hides the elements and schedules Appear, which shows
 * one element and schedules itself for the next. CloseObject hides the elements at once, and 0.15
 * s later brings the menu back and deactivates the panel.
 */
#include "ui/UiAnimationScript.h"

#include "platform/engine/Tween.h"
#include "platform/widgets/WidgetTweens.h"
#include "ui/UiScript.h"

namespace kg {

void UiAnimationScript::OnEnable() {
  // Taken only while unset: on a later opening the live size is the narrowed one CloseObject left,
  // 600 for a background 800 wide, and would shrink again each time.
  if (saveScaleBg.x == 0 && bg) saveScaleBg = bg->sizeDelta;
  if (saveFadeColor == Color::Black() && fade) saveFadeColor = fade->color;
  curAObject = 0;
  for (auto& element : AnimationObjects) element->SetActive(false);
  StartRoutine(0.05f, [this] { Appear(); });
  if (fade) {
    fade->color = saveFadeColor.WithAlpha(0);
    WidgetTweens::ImageColor(fade.Get(), saveFadeColor, 0.3f);
    fade->enabled = true;
  }
  if (bg) {
    bg->sizeDelta = NarrowBg();
    WidgetTweens::Size(bg.Get(), saveScaleBg, 0.2f).SetEase(Ease::OutBack);
  }
}

void UiAnimationScript::Appear() {
  if (curAObject < 0 || curAObject >= static_cast<int>(AnimationObjects.size())) return;
  GameObject* element = AnimationObjects[static_cast<size_t>(curAObject)].Get();
  if (!element) throw MissingReference("UiAnimationScript: element " + std::to_string(curAObject) + " is gone");
  element->SetActive(true);
  Vector3 full = element->LocalScale();
  element->SetLocalScale(full - full * (1.f / 3.f));
  Tweens::Scale(element, full, 0.2f).SetEase(Ease::OutBack);
  if (curAObject < static_cast<int>(AnimationObjects.size()) - 1) {
    StartRoutine(0.05f, [this] { Appear(); });
    ++curAObject;
  }
}

void UiAnimationScript::CloseObject() {
  curAObject = 0;
  if (fade) WidgetTweens::ImageColor(fade.Get(), fade->color.WithAlpha(0), 0.3f);
  if (bg) WidgetTweens::Size(bg.Get(), NarrowBg(), 0.15f).SetEase(Ease::InFlash);
  for (auto& element : AnimationObjects) element->SetActive(false);
  StartRoutine(0.15f, [this] {
    UiScript->ShowMenuUi(false);
    gameObject()->SetActive(false);
  });
}

}  // namespace kg
