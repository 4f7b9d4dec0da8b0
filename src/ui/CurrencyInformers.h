// The coin and diamond counters of the game screen. Each listens to its currency event from before its
// first frame on and shows the amount; its background widens with the number of characters shown
// (the width table below), and the coin icon swells and shrinks back on every change.
#pragma once

#include <string>

#include "platform/Behaviour.h"
#include "platform/Widgets.h"

namespace kg {

// Width of a counter's background, in canvas units, for a text of `characters` characters.
float CounterWidth(size_t characters);

class CoinInformer : public Behaviour {
 public:
  Ref<Text> txt;
  Ref<RectTransform> thisPos;
  Ref<RectTransform> bg;
  Ref<RectTransform> icon;
  float savePosThis = 0;
  Vector3 saveiconScale = Vector3::One();

  void Start() override;
  void ChangeInformer();
};

class DiamondInformer : public Behaviour {
 public:
  Ref<Text> txt;
  Ref<RectTransform> thisPos;
  Ref<RectTransform> bg;
  float savePosThis = 0;

  void Start() override;
  void ChangeInformer();
};

}  // namespace kg
