// The coin and diamond counters of the game screen. Each listens to its currency event from before its
// first frame on and shows the amount; its background widens with the text (at least the width table
// below gives for its number of characters), and the coin icon swells and shrinks back on every change.
// The text keeps clear of the icon, swollen or not, and a number too wide for the counter shows in
// the compact form (123.4M).
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/widgets/Widgets.h"

namespace kg {

// Width of a counter's background beside its icon, in canvas units, for a text of `characters`
// characters.
float CounterWidth(size_t characters);

// A whole number as a counter shows it: every digit while they take no more than `widest` canvas
// units at `fontSize`, else the compact form.
std::string CounterText(double value, float fontSize, float widest);

// What the two counters share.
class CurrencyCounter : public Behaviour {
 public:
  Ref<Text> txt;
  Ref<RectTransform> thisPos;
  Ref<RectTransform> bg;
  float savePosThis = 0;
  float iconClearance = 0;  // canvas units at the icon's end of the background that the text keeps clear of
  float widestText = 230;   // a wider number shows in the compact form

 protected:
  void ShowCount(double value);
};

class CoinInformer : public CurrencyCounter {
 public:
  static constexpr float kPunch = 1.5f;  // the icon's swell on a change
  Ref<RectTransform> icon;
  Vector3 saveiconScale = Vector3::One();

  void Start() override;
  void ChangeInformer();
};

class DiamondInformer : public CurrencyCounter {
 public:
  void Start() override;
  void ChangeInformer();
};

}  // namespace kg
