#include "ui/ShopWindow.h"

#include "core/DataBase.h"
#include "platform/data/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/Tween.h"
#include "progress/GameManager.h"
#include "ui/UiScript.h"

namespace kg {

namespace {
// Grows from 90 % to full size: opening, a press, the popup.
void Bounce(GameObject* o) {
  o->SetLocalScale(Vector3::One() * 0.9f);
  Tweens::Scale(o, Vector3::One(), 0.3f).SetEase(Ease::OutBack).SetUnscaled();
}

// The record must hold an entry per skin of the catalogue; a short list (a damaged or hand-edited save)
// is completed with entries that are neither owned nor locked, keeping every stored one.
std::vector<ShopItem>& RecordCovering(size_t catalogue) {
  std::vector<ShopItem>& items = DataBase::PlayerState().ShopItems;
  if (items.size() < catalogue) {
    Debug::LogError(
        Format("player record lists {} skins for a catalogue of {}; the missing ones are added as not owned",
               items.size(), catalogue));
    items.resize(catalogue);
  }
  return items;
}
}  // namespace

void Shop_Item::ShowState(bool isLock, bool isBuy, bool isSelected) {
  // The skin in use shows no price, bought or not (a fresh record wears skin 0 without owning it).
  if (!isLock) price->SetActive(!isBuy && !isSelected);
  if (GameObject* mark = owned_mark.Get()) {
    mark->SetActive(isBuy || isSelected);
    if (auto* label = mark->GetComponent<Text>()) label->text = isSelected ? "IN USE" : "OWNED";
  }
  if (GameObject* mark = selected_mark.Get()) mark->SetActive(isSelected);
}

void ShopWindow::OnEnable() {
  Bounce(gameObject());
  BuildItems();
}

void ShopWindow::BuildItems() {
  GameManager& game = *GameManager::instance;
  GameObject& container = itemsContainer.Checked();
  if (container.ChildCount() == 0) {
    const std::vector<ShopItem>& record = RecordCovering(game.shopItems.size());
    for (size_t i = 0; i < game.shopItems.size(); ++i) {
      GameObject* copy = item.Instantiate({}, Quaternion::Identity(), &container);
      copy->SetName(Format("Skin{}", i));
      Ref<GameObject> view = copy;
      Ref<ShopWindow> self = this;
      Ref<Button>(copy->GetComponent<Button>())->AddListener([self, view] { self->PressItem(view->SiblingIndex()); });
      Shop_Item& shown = Ref<Shop_Item>(copy->GetComponent<Shop_Item>()).Checked();
      if (record[i].isLock) {
        shown.lock_image->SetActive(true);
      } else {
        shown.price->SetActive(true);
        shown.image->enabled = true;  // the template's picture is off: a locked skin shows only its lock
        shown.image->sprite = game.shopItems[i].sprite;
        shown.price_txt->text = std::to_string(game.shopItems[i].price);
      }
    }
  }
  game.SetSkin(DataBase::PlayerState().item);
  RefreshMarks();
}

void ShopWindow::RefreshMarks() {
  const PlayerState& state = DataBase::PlayerState();
  GameObject& container = itemsContainer.Checked();
  for (int i = 0; i < container.ChildCount(); ++i) {
    Shop_Item* view = container.GetChild(i)->GetComponent<Shop_Item>();
    if (!view || i >= static_cast<int>(state.ShopItems.size())) continue;
    const ShopItem& entry = state.ShopItems[static_cast<size_t>(i)];
    view->ShowState(entry.isLock, entry.isBuy, state.item == i);
  }
}

void ShopWindow::PressItem(int id) {
  if (NoManyPopup->ActiveSelf()) return;  // the not-enough-coins notice holds the shop until its OK
  Bounce(itemsContainer->GetChild(id));
  GameManager& game = *GameManager::instance;
  const int price = game.shopItems.at(static_cast<size_t>(id)).price;
  PlayerState& state = DataBase::PlayerState();
  ShopItem& entry = RecordCovering(game.shopItems.size()).at(static_cast<size_t>(id));
  if (entry.isLock) return;
  if (state.item == id) return;  // the skin in use: nothing to buy or select
  if (entry.isBuy) {
    // Owned already: selecting it again costs nothing.
    game.SetSkin(id);
  } else if (state.money < static_cast<float>(price)) {
    NoManyPopup->SetActive(true);
    Bounce(NoManyPopup.Get());
    return;
  } else {
    entry.isBuy = true;
    game.SetSkin(id);
    game.RemoveMoney(price);
  }
  RefreshMarks();
}

void ShopWindow::PressNomanyOk() {
  Ref<GameObject> popup = NoManyPopup;
  Tweens::Scale(&popup.Checked(), Vector3::One() * 0.8f, 0.1f).SetEase(Ease::InCubic).SetUnscaled().OnComplete([popup] {
    if (popup) popup->SetActive(false);
  });
}

void ShopWindow::CloseShop() {
  NoManyPopup->SetActive(false);
  Ref<ShopWindow> self = this;
  Tweens::Scale(gameObject(), Vector3::One() * 0.8f, 0.1f).SetEase(Ease::InCubic).SetUnscaled().OnComplete([self] {
    self->UiScript->ShowMenuUi(false);
    self->gameObject()->SetActive(false);
  });
}

}  // namespace kg
