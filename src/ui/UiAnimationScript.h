// UiAnimationScript: makes a panel appear element by element (0.05 s apart, each growing from two
// thirds of its size) with a fading backdrop and a widening background, and disappear the same way
// before the menu returns (CloseObject). Waits and tweens run on game time.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/widgets/Widgets.h"

namespace kg {

class UiScript;

class UiAnimationScript : public Behaviour {
 public:
  Ref<kg::UiScript> UiScript;
  std::vector<Ref<GameObject>> AnimationObjects;
  Ref<Image> fade;        // may be unset
  Ref<RectTransform> bg;  // may be unset
  Vector2 saveScaleBg{0, 0};
  Color saveFadeColor = Color::Black();
  int curAObject = 0;

  void OnEnable() override;
  void CloseObject();

 private:
  void Appear();
  Vector2 NarrowBg() const { return {0.75f * saveScaleBg.x, 70}; }
};

}  // namespace kg
