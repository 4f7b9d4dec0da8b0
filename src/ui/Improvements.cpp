// The card choice, in sections: the card; the panel; the table of current values.
#include "ui/Improvements.h"

#include "battle/TargetManager.h"
#include "core/DataBase.h"
#include "platform/data/NumberFormat.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "platform/widgets/WidgetTweens.h"
#include "progress/GameManager.h"
#include "ui/UiScript.h"

namespace kg {

// ---- The card ------------------------------------------------------------------------------------

std::string ButtonBonus::ValueLine(const CardInfo& info) {
  using NumberFormat::F0;
  switch (info.type) {
    // ext counts from zero, so 2 reads "3 LEVEL".
    case CardType::addHero: return std::to_string(info.ext + 1) + " LEVEL";
    case CardType::bonusDamage:
    case CardType::bonusIncome:
    case CardType::bonusAttackRange:
    // The 30s is literal text, not taken from the card's time.
    case CardType::bonusAttackSpeed: return "+" + F0(info.value) + "%/30s";
    case CardType::bonusShield: return F0(info.time) + " SEC";
    case CardType::money: return F0(info.value) + " COINS";
    // A value of 0 or less leaves the line blank.
    default: return info.value > 0 ? "+" + F0(info.value) + "%" : "";
  }
}

void ButtonBonus::Init(const CardInfo& card) {
  // Only the address is kept for OnClick, so the card has to outlive this button.
  info = &card;
  icon->sprite = card.sprite;
  textInfo->text = card.text;
  textValue->text = ValueLine(card);
}

void ButtonBonus::OnClick() {
  if (!info) throw MissingReference("ButtonBonus: no card shown");
  GameManager::instance->ApplyBonus(*info);
  UiScript::instance->HideImprove();
}

// ---- The panel -----------------------------------------------------------------------------------

namespace {
// The card's drop in the interface's upward sense of y: the canvas's y grows downwards, so the
// positions -50 and -100 are written here as +50 and +100.
constexpr float kCardStartY = 50, kCardRestY = 100;
}  // namespace

// Rebuilds the row on each show: the previous copies go first, then each new card is made hidden
// and revealed by its own routine. Card i waits i * 0.1 s and drops for 0.3 s, so three cards are
// at rest after 0.5 s.
void Improvements::OnEnable() {
  for (auto& item : items) Destroy(item.Get());
  items.clear();
  std::vector<const CardInfo*> cards = GameManager::instance->GetRandomCards();
  for (size_t i = 0; i < cards.size(); ++i) {
    GameObject* card = prefab.Instantiate({}, Quaternion::Identity(), root.Get());
    card->SetName("Card" + std::to_string(i));
    auto* button = card->GetComponent<ButtonBonus>();
    if (!button) throw MissingReference("Improvements: the card template carries no ButtonBonus");
    button->Init(*cards[i]);
    items.push_back(card);
    card->SetActive(false);
    auto* rect = card->GetComponent<RectTransform>();
    // at() throws if more cards are drawn than btn_pos has places.
    rect->anchoredPosition = {static_cast<float>(btn_pos.at(i)), kCardStartY};
    Ref<GameObject> shown = card;
    // OutBack carries t past 1 before it settles, which is why the lerp is unclamped: t = 1.1 puts
    // the card at 105 before it returns to 100.
    StartRoutine(
        static_cast<float>(i) * 0.1f,
        [shown, rect] {
          // A new OnEnable may destroy the card during its delay; this check has to come before
          // rect, a plain pointer, is used.
          if (!shown) return;
          shown->SetActive(true);
          float from = rect->anchoredPosition.y;
          Tweens::Custom(
              shown.Get(), 0.3f,
              [rect, from](float t) { rect->anchoredPosition.y = Mathf::LerpUnclamped(from, kCardRestY, t); })
              .SetEase(Ease::OutBack)
              .SetUnscaled();
        },
        true);
  }
  // The last fade left the material at its finish colour, so it is put back before the next one
  // starts.
  bg_image->material.color = startColor_bg;
  WidgetTweens::MaterialColor(bg_image.Get(), finishColor_bg, 0.5f).SetUnscaled();
}

void Improvements::Update() {
  materialTime += Time::UnscaledDeltaTime();
  bg_image->material.SetFloat("_TimeUnscaled", materialTime);
}

// ---- The table of current values -----------------------------------------------------------------

void ImpItem::Init(const std::string& str, Color color) {
  // The caption's words stay as the scene set them; only its tint follows the value.
  textValue->text = str;
  textValue->color = color;
  textName->color = color;
}

void ImprovementsInfo::Update() {
  time -= Time::DeltaTime();
  if (time > 0) return;
  // Set rather than added to, so a long frame costs one refresh and no backlog.
  time = 0.1f;
  Refresh();
}

// Lines are found by index, so items needs five entries in the order health, damage, attack speed,
// income, range.
void ImprovementsInfo::Refresh() {
  const GameManager& game = *GameManager::instance;
  const PlayerState& state = DataBase::PlayerState();
  const TargetManager& targets = *TargetManager::instance;
  constexpr Color kMagenta{1, 0, 1, 1};
  items.at(0)->Init(NumberFormat::F0(targets.CalcAllHpPlayer()), Color::White());
  // A line raised by a running timed bonus shows the raised value, the seconds left, and turns magenta.
  auto line = [&](size_t i, float value, float bonusFactor, float bonusTime) {
    // Time left decides only the suffix and colour; the factor is applied either way. A value of
    // 10 at factor 1.5 with 7 s left reads "15.0 (7)".
    bool running = bonusTime > 0;
    std::string text = NumberFormat::F1(value * bonusFactor);
    if (running) text += " (" + NumberFormat::F0(bonusTime) + ")";
    items.at(i)->Init(text, running ? kMagenta : Color::White());
  };
  // Damage combines the record's figure with the TargetManager's; the three lines below use the
  // record alone.
  line(1, state.Damage * targets.CalcAllDamagePlayer(), game.DamageFactor(), game.TimeBonusDamage);
  line(2, state.SpeedAttack, game.SpeedFactor(), game.TimeBonusSpeed);
  line(3, state.Income, game.IncomeFactor(), game.TimeBonusIncome);
  line(4, state.DistanceAttack, game.RangeFactor(), game.TimeBonusRange);
}

}  // namespace kg
