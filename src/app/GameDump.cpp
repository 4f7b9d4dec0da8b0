/*
 * Describes the running game and its interface as JSON text. DescribeUi walks the canvases by
 * rising sorting order and flattens their widget trees into one list; DescribeGame collects the
 * scene, units, pickups, windows and build actions through the managers. A manager may be absent,
 * so its values fall back to false, an empty string, an empty list or a key left out. Both outputs
 * give rectangles through RectJson, so they can be compared directly.
 */
#include "app/GameDump.h"

#include "app/LevelWorld.h"
#include "app/ModelBounds.h"
#include "battle/PlaceManager.h"
#include "battle/Player.h"
#include "battle/TargetManager.h"
#include "platform/data/Json.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/TextLayout.h"
#include "progress/GameManager.h"
#include "ui/UiScript.h"
#include "world/Coin.h"

namespace kg {

namespace {

// The interface's windows and panels that are showing, by name, in drawing order.
json::Json ActiveWindows(const UiScript& ui) {
  json::Json names = json::Json::array();
  // Asks ActiveInHierarchy, so a panel whose parent is hidden is left out even when it is active
  // itself. The order of this list is the order of the output.
  for (const Ref<GameObject>* w :
       {&ui.panelControl, &ui.StartStuff, &ui.Improvements, &ui.ShopWindow, &ui.SettingsPopup, &ui.WinPopup,
        &ui.FailPopup, &ui.FinalDiamands, &ui.waveBanner, &ui.UpdateInformer, &ui.SettingsBtn, &ui.Informer,
        &ui.GameProgress, &ui.ProgressBar})
    if (GameObject* o = w->Get(); o && o->ActiveInHierarchy()) names.push_back(o->Name());
  return names;
}

// Cost and availability of each build action, as the build buttons read them.
json::Json BuildActions(GameManager& game) {
  json::Json out = json::Json::object();
  for (ButtonControlType type : {ButtonControlType::addHero, ButtonControlType::merge, ButtonControlType::addSlot}) {
    json::Json entry;
    // Caught for each action, so a failure in one still leaves the others listed. If GetCost
    // succeeds and IsAvailableUpdate throws, the entry holds both cost and error.
    try {
      entry["cost"] = game.GetCost(type);
      entry["available"] = game.IsAvailableUpdate(type);
    } catch (const std::exception& e) {
      entry["error"] = e.what();
    }
    out[std::string(json::NameOf(type))] = entry;
  }
  return out;
}

// Canvas units to a hundredth, which is finer than a pixel on any phone.
json::Json Units(float v) { return std::round(static_cast<double>(v) * 100) / 100; }
// Readers go by position: x, y, width, height.
json::Json RectJson(const Rect& r) {
  return json::Json::array({Units(r.x), Units(r.y), Units(r.width), Units(r.height)});
}

// Where a unit or pickup is drawn: the canvas rectangle of its model, null without one.
json::Json ScreenRectJson(const GameObject& o) {
  std::optional<Rect> r = ScreenRectOf(o);
  return r ? RectJson(*r) : json::Json(nullptr);
}

// One widget and, after it, those below it: as the renderer draws them, so in drawing order.
void DescribeWidgets(const GameObject& o, float alpha, json::Json& out) {
  // Returning here drops the whole subtree, so children of a hidden object are not listed whatever
  // their own state.
  if (!o.ActiveSelf() || o.IsDestroyed()) return;
  // Group alphas multiply down the tree: 0.5 inside 0.5 gives 0.25. alpha is passed by value, so
  // one branch does not affect its siblings.
  if (auto* group = o.GetComponent<CanvasGroup>()) alpha *= std::clamp(group->alpha, 0.f, 1.f);
  if (auto* rect = o.GetComponent<RectTransform>()) {
    Rect r = rect->CanvasRect();
    json::Json w = {{"path", o.Path()}, {"rect", RectJson(r)}};
    // Left out at full opacity, so a missing alpha means 1.
    if (alpha < 1) w["alpha"] = Units(alpha);
    if (auto* image = o.GetComponent<Image>(); image && image->enabled) w["image"] = image->sprite;
    if (auto* button = o.GetComponent<Button>()) w["button"] = button->interactable;
    if (auto* text = o.GetComponent<Text>(); text && text->enabled && !text->text.empty()) {
      float laidOut = rect->LayoutRect().height;
      // Scales the font with the drawn box: size 40 in a box laid out 100 high and drawn 50 high
      // is reported as 20. A laid-out height of 0 cannot be divided by, so the scale is then 1.
      float size = text->fontSize * (laidOut > 0 ? r.height / laidOut : 1.f);
      TextLayout layout = LayOutText(text->text, size, r, text->alignment);
      w["text"] = text->text;
      w["textSize"] = Units(size);
      w["textRect"] = RectJson(layout.ink);
      w["fits"] = layout.FitsIn(r);
    }
    // The parent goes in before its children. An object without a RectTransform adds no entry, but
    // the walk still goes on below it.
    out.push_back(std::move(w));
  }
  for (const GameObject* child : o.Children()) DescribeWidgets(*child, alpha, out);
}

}  // namespace

std::string DescribeUi() {
  std::vector<Canvas*> canvases = FindObjectsOfType<Canvas>();
  // Stable, so canvases with the same sortingOrder keep the order in which they were found.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  json::Json widgets = json::Json::array();
  for (Canvas* canvas : canvases) DescribeWidgets(*canvas->gameObject(), 1.f, widgets);
  Vector2 size = Canvas::Size();
  return json::Json{{"canvas", json::Json::array({Units(size.x), Units(size.y)})}, {"widgets", widgets}}.dump();
}

std::string DescribeGame() {
  json::Json g;
  GameManager* game = GameManager::instance.Get();
  g["scene"] = SceneManager::ActiveSceneName();
  g["IsGame"] = game && game->IsGame();
  g["timeScale"] = json::FloatJson(Time::TimeScale());
  UiScript* ui = UiScript::instance.Get();
  g["waveLabel"] = ui && ui->Level_number ? ui->Level_number->text : "";
  g["IsBonusWave"] = game && game->IsBonusWave;
  g["players"] = TargetManager::Count(TargetManager::players);
  json::Json enemies = json::Json::array();
  // Empty entries are skipped, so the output can be shorter than the list.
  for (const auto& unit : TargetManager::enemies)
    if (unit) {
      GameObject& o = *unit->GetTransform();
      enemies.push_back({{"name", o.Name()}, {"rect", ScreenRectJson(o)}, {"health", json::FloatJson(unit->GetHp())}});
    }
  g["enemies"] = enemies;
  json::Json heroes = json::Json::array();
  // Without a PlaceManager, heroes stays an empty array and does not become null. Slots without a
  // hero or its Info are skipped, which is why each entry carries its slot number.
  if (PlaceManager* places = PlaceManager::instance.Get())
    for (const auto& p : places->players)
      if (p && p->Info)
        heroes.push_back({{"slot", p->Slot},
                          {"level", p->Info->level},
                          {"health", json::FloatJson(p->health)},
                          {"maxHealth", json::FloatJson(p->maxHealh)}});
  g["heroes"] = heroes;
  json::Json pickups = json::Json::array();
  for (Coin* coin : FindObjectsOfType<Coin>())
    pickups.push_back({{"isCoin", coin->isCoin}, {"rect", ScreenRectJson(*coin->gameObject())}});
  g["pickups"] = pickups;
  if (ui) g["windows"] = ActiveWindows(*ui);
  Haptics& haptics = Engine::Current().haptics();
  g["haptics"] = {{"on", haptics.IsEnabled()}, {"pulses", haptics.PulseCount()}};
  // Without a GameManager both keys are missing altogether, as windows is without a UiScript, so a
  // reader must test for them.
  if (game) {
    g["build"] = BuildActions(*game);
    g["bonuses"] = {{"damage", json::FloatJson(game->TimeBonusDamage)},
                    {"income", json::FloatJson(game->TimeBonusIncome)},
                    {"shield", json::FloatJson(game->TimeBonusShield)},
                    {"range", json::FloatJson(game->TimeBonusRange)},
                    {"speed", json::FloatJson(game->TimeBonusSpeed)}};
  }
  g["world"] = DescribeWorld();
  return g.dump();
}

}  // namespace kg
