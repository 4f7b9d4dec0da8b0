/*
 * Polls GameManager each frame: affordability is applied at once, while the labels are rewritten
 * only when the level differs from the cached one. A tap checks affordability again, buys through
 * GameManager and hides the panel; the labels follow at the next Update that sees the new level.
 */
#include "ui/ButtonUpgradeHero.h"

#include <stdexcept>

#include "progress/GameManager.h"
#include "ui/UiScript.h"

namespace kg {

const char* ButtonUpgradeHero::ValueLabel(UpgradeType type) {
  switch (type) {
    case UpgradeType::addStartUnit: return "+1 UNIT";
    case UpgradeType::addOpenSlot: return "+1 FREE PLACE";
    case UpgradeType::addMoney: return "+10% COIN LOOT";
  }
  throw std::out_of_range("type: not an upgrade");
}

const char* ButtonUpgradeHero::WhenLabel(UpgradeType type, bool atStart) {
  switch (type) {
    case UpgradeType::addStartUnit:
    case UpgradeType::addOpenSlot: return atStart ? "FROM THE NEXT RUN" : "NEXT RUN";
    case UpgradeType::addMoney: return "";
  }
  throw std::out_of_range("type: not an upgrade");
}

void ButtonUpgradeHero::Update() {
  GameManager& game = *GameManager::instance;
  bool affordable = game.IsUpgradeHero(type);
  icon->color = affordable ? icon_on : icon_off;
  bg->sprite = affordable ? bg_on : bg_off;

  int next = game.GetUpgradeLevel(type) + 1;
  // `level` holds the bought level plus one, so its initial -1 makes the first Update fill the
  // labels.
  if (next == level) return;
  level = next;
  std::string cost, value = kMaxLabel, when;
  const bool max = game.IsUpgradeMaxHero(type);
  if (!max) {
    for (const Upgrade& row : game.upgrades)
      if (row.type == type) {
        // With level 2 bought, `level` is 3 and items[3] holds the price. The max check above must
        // come first, since at() throws past the last row.
        cost = std::to_string(row.items.at(static_cast<size_t>(level)).cost);
        break;
      }
    value = ValueLabel(type);
    when = WhenLabel(type, !isImprove);
  }
  textCost->text = cost;
  if (textValue) textValue->text = value;
  if (textValue2) textValue2->text = value;
  if (textWhen) textWhen->text = when;
  if (costIcon) costIcon->SetActive(!max);
}

void ButtonUpgradeHero::OnClick() {
  GameManager& game = *GameManager::instance;
  if (!game.IsUpgradeHero(type)) return;
  game.BuyUpgradeHero(type);
  if (isImprove)
    UiScript::instance->HideImprove();
  else
    UiScript::instance->HideStartStuff();
}

}  // namespace kg
