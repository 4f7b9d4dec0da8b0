// The skin shop: ShopWindow fills its window once per scene with one item view (Shop_Item) per skin
// of the catalogue, a picture and a price in coins or a lock, and marks the skins the player owns and
// the one in use. A tap on an unlocked skin buys it with coins and selects it; a skin the player
// already owns is selected without paying again, the one in use shows no price and a tap on it does
// nothing; short of coins, the not-enough-money popup shows, and until its OK a tap on a skin does
// nothing.
// Closing the window returns to the menu. The shop is open while the game is paused, so its tweens
// run on unscaled time.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Template.h"
#include "platform/widgets/Widgets.h"

namespace kg {

class UiScript;

// One skin's view; the shop drives these fields, all set in the template.
class Shop_Item : public Behaviour {
 public:
  Ref<GameObject> price;  // price tag, hidden in the template
  Ref<Text> price_txt;
  Ref<Image> image;
  Ref<GameObject> lock_image;     // hidden in the template
  Ref<GameObject> owned_mark;     // may be unset; its text, if any, reads OWNED or IN USE
  Ref<GameObject> selected_mark;  // may be unset

  // Owned skins and the one in use show their mark instead of the price; the one in use is framed.
  void ShowState(bool isLock, bool isBuy, bool isSelected);
};

class ShopWindow : public Behaviour {
 public:
  Ref<kg::UiScript> UiScript;
  Ref<GameObject> itemsContainer;  // parent of the item views; empty until the first opening
  Template item;                   // one view: a Shop_Item and a Button
  Ref<GameObject> NoManyPopup;     // its close button is bound to PressNomanyOk

  void OnEnable() override;
  void PressItem(int id);
  void PressNomanyOk();
  void CloseShop();

 private:
  void BuildItems();
  void RefreshMarks();
};

}  // namespace kg
