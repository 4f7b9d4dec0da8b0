// Tweens of widgets (image and material colour, a UI rectangle's anchored x and size, group alpha),
// built on Tweens::Custom and linked to the widget's object, and the interface's animation states:
// an Animator bound with UseWidgetStates turns "In", "Out", "FadeIn" and "FadeOut" into short tweens.
#pragma once

#include "platform/engine/Presentation.h"
#include "platform/engine/Tween.h"
#include "platform/widgets/Widgets.h"

namespace kg::WidgetTweens {

TweenHandle ImageColor(Image* image, Color to, float duration);
TweenHandle MaterialColor(Image* image, Color to, float duration);
TweenHandle AnchorPosX(RectTransform* rect, float to, float duration);
TweenHandle Size(RectTransform* rect, Vector2 to, float duration);
TweenHandle GroupAlpha(CanvasGroup* group, float to, float duration);

// The states of a widget's animation controller, played on `animator`'s own object:
//   "In"      grows from 0.8 to full size (ease-out-back) while fading in, 0.3 s
//   "Out"     shrinks to 0.8 while fading out, 0.25 s
//   "FadeIn"  a full-screen cover fades away (alpha 1 to 0), 0.5 s
//   "FadeOut" the cover comes up (alpha 0 to 1), 0.5 s
// The object gets a CanvasGroup for the alpha when it has none. Other states change nothing.
void UseWidgetStates(Animator& animator);

}  // namespace kg::WidgetTweens
