// The bot's choices, in the order it looks at the screen: a popup to close, the start offer, the card
// panel, then the build buttons; the profile decides which of them it takes up.
#include "app/Bot.h"

#include <algorithm>
#include <array>

#include "battle/PlaceManager.h"
#include "battle/Player.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/EventSystem.h"
#include "progress/GameManager.h"
#include "ui/ButtonControl.h"
#include "ui/Improvements.h"
#include "ui/UiScript.h"

namespace kg {

namespace {

constexpr std::array<UpgradeType, 3> kUpgrades{UpgradeType::addStartUnit, UpgradeType::addOpenSlot,
                                               UpgradeType::addMoney};
const char* const kOfferButtons[3] = {"StartStuff/Window/StartUnitButton", "StartStuff/Window/OpenSlotButton",
                                      "StartStuff/Window/CoinLootButton"};

bool Showing(const Ref<GameObject>& o) { return o && o->ActiveInHierarchy(); }

// The heroes' health as a fraction of their maximum, 1 with no hero.
float HealthShare() {
  float hp = 0, max = 0;
  if (PlaceManager* places = PlaceManager::instance.Get())
    for (const auto& p : places->players)
      if (p) hp += p->health, max += p->maxHealh;
  return max > 0 ? hp / max : 1.f;
}

// How much a card is worth now: instant heroes and merges first, then lasting multipliers, healing
// when the heroes are hurt, and coins and short bonuses last.
float Worth(const CardInfo& card) {
  float hurt = 1.f - HealthShare();
  switch (card.type) {
    case CardType::freeMerge: return 90;
    case CardType::addHero: return 80 + 10.f * static_cast<float>(card.ext);
    case CardType::freeCell: return 60;
    case CardType::damage:
    case CardType::speedAttack: return 50 + card.value / 10;
    case CardType::addHealth:
    case CardType::addMaxHealth: return 30 + 70 * hurt;
    case CardType::bonusShield: return 20 + 70 * hurt;
    case CardType::bonusDamage:
    case CardType::bonusAttackSpeed: return 40;
    case CardType::distanceAttack: return 35;
    case CardType::income: return 32;
    case CardType::money: return 28;
    case CardType::bonusAttackRange: return 25;
    case CardType::bonusIncome: return 20;
  }
  return 0;
}

}  // namespace

std::optional<BotProfile> ParseBotProfile(std::string_view name) {
  for (BotProfile p : {BotProfile::idle, BotProfile::builder, BotProfile::spender})
    if (name == NameOf(p)) return p;
  return std::nullopt;
}

const char* NameOf(BotProfile profile) {
  switch (profile) {
    case BotProfile::idle: return "idle";
    case BotProfile::builder: return "builder";
    case BotProfile::spender: return "spender";
  }
  return "";
}

void Bot::BeforeTick() {
  double now = Engine::Current().clock().unscaledTime;
  if (now < nextThink_) return;
  nextThink_ = now + thinkSeconds_;
  if (!UiScript::instance || !GameManager::instance || !EventSystem::current) return;
  Think();
}

bool Bot::Think() { return ClosePopups() || ChooseStartOffer() || ChooseCard() || Build(); }

bool Bot::Tap(const std::string& name) {
  Button* button = Widgets::FindClickable(name);
  return button && Tap(*button);
}

bool Bot::Tap(Button& button) {
  EventSystem::current->QueueClick(&button);
  ++clicks_;
  return true;
}

bool Bot::ClosePopups() {
  UiScript& ui = *UiScript::instance;
  // The popup's button shows a moment after the popup; until then the bot waits.
  if (Showing(ui.FailPopup)) return Tap("FailPopup/Window/button") || true;
  if (Showing(ui.WinPopup)) return Tap("WinPopup/Window/button") || true;
  return false;
}

// The cheapest affordable lasting upgrade, if any: its button on the start offer is tapped. The spender
// buys there, with the diamonds the last loss paid, and never on the card panel, where a purchase
// closes the panel and throws the card away to have the level one run sooner.
bool Bot::BuyUpgrade() {
  GameManager& game = *GameManager::instance;
  int best = -1, bestCost = 0;
  for (size_t i = 0; i < kUpgrades.size(); ++i) {
    if (!game.IsUpgradeHero(kUpgrades[i])) continue;
    // The row the controller prices by: the first of its kind. IsUpgradeHero says its next level exists.
    int cost = 0;
    auto row = std::find_if(game.upgrades.begin(), game.upgrades.end(),
                            [&](const Upgrade& r) { return r.type == kUpgrades[i]; });
    auto next = static_cast<size_t>(game.GetUpgradeLevel(kUpgrades[i]) + 1);
    if (row != game.upgrades.end() && next < row->items.size()) cost = row->items[next].cost;
    if (best < 0 || cost < bestCost) best = static_cast<int>(i), bestCost = cost;
  }
  return best >= 0 && Tap(kOfferButtons[best]);
}

bool Bot::ChooseStartOffer() {
  if (!Showing(UiScript::instance->StartStuff)) return false;
  return (profile_ == BotProfile::spender && BuyUpgrade()) || Tap("NoThanks") || true;
}

bool Bot::ChooseCard() {
  UiScript& ui = *UiScript::instance;
  if (!Showing(ui.Improvements)) return false;
  // Wait until every card has dropped into place, then take the one worth most.
  std::string best;
  const CardInfo* bestCard = nullptr;
  float bestWorth = -1;
  for (int i = 0; i < 3; ++i) {
    std::string name = "Card" + std::to_string(i);
    Button* card = Widgets::FindClickable(name);
    if (!card) return true;
    auto* bonus = card->gameObject()->GetComponent<ButtonBonus>();
    float worth = bonus && bonus->info ? Worth(*bonus->info) : 0;
    if (worth > bestWorth) best = name, bestWorth = worth, bestCard = bonus ? bonus->info : nullptr;
  }
  if (Tap(best) && bestCard) picks_.push_back({Engine::Current().clock().unscaledTime, bestCard->type});
  return true;
}

// Each build button's name is one button: it is found by name once and then looked at where it is.
// An unlit or unclickable one is no choice; a lit one is a choice where a tap reaches it (a hit test
// through the interface), and it is tapped as found.
Button* Bot::LitBuildButton(Ref<Button>& known, const char* name) {
  auto shows = [](Button* button) {
    auto* control = button ? button->gameObject()->GetComponent<ButtonControl>() : nullptr;
    return control && control->sr && control->sr->sprite == control->normal_on;
  };
  if (!known) known = Widgets::FindClickable(name, false);
  Button* button = known.Get();
  if (!button || !button->IsClickable() || !shows(button)) return nullptr;
  return Widgets::Reachable(button) ? button : nullptr;
}

bool Bot::Build() {
  GameManager& game = *GameManager::instance;
  if (profile_ == BotProfile::idle || !game.IsGame()) return false;
  // A lit build button is one the player can afford and use; merges first, then heroes, and a slot
  // only once every open slot holds a hero.
  if (Button* merge = LitBuildButton(mergeButton_, "MergeButton")) return Tap(*merge);
  if (Button* hero = LitBuildButton(heroButton_, "AddHeroButton")) return Tap(*hero);
  if (game.IsAvailableUpdate(ButtonControlType::addHero)) return false;
  if (Button* slot = LitBuildButton(slotButton_, "AddSlotButton")) return Tap(*slot);
  return false;
}

}  // namespace kg
