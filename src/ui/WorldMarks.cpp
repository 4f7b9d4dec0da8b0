/*
 * Ties pictures on the interface layer to places in the battle. Events start the coin and diamond
 * flights and the merge titles, while LateUpdate keeps badges_ in step with PlaceManager's heroes:
 * it drops stale entries, adds missing ones, then places them all. Badges and flights get their
 * canvas positions from OnCanvas.
 */
#include "ui/WorldMarks.h"

#include <algorithm>
#include <vector>

#include "battle/PlaceManager.h"
#include "battle/Player.h"
#include "core/GameEvents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Presentation.h"
#include "platform/engine/Tween.h"
#include "ui/UiScript.h"
#include "ui/UiTheme.h"

namespace kg {

namespace {

// Both anchors sit on one corner of the parent, so `at` is an offset from that corner and `size`
// is the full size. Callers pass canvas coordinates, which fit only a parent that starts at the
// canvas origin.
GameObject* Picture(const std::string& name, GameObject* parent, const std::string& sprite, Color color, Vector2 at,
                    Vector2 size) {
  GameObject* o = GameObject::Create(name, parent);
  auto* rect = o->AddComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = {0, 0};
  rect->anchoredPosition = at;
  rect->sizeDelta = size;
  auto* image = o->AddComponent<Image>();
  image->sprite = sprite;
  image->color = color;
  return o;
}

}  // namespace

// Without a main camera the canvas centre is the answer, so callers need no check of their own.
Vector2 WorldMarks::OnCanvas(Vector3 world) {
  Camera* camera = Camera::main.Get();
  if (!camera) return Canvas::Size() * 0.5f;
  Vector3 screen = camera->WorldToScreenPoint(world);
  return Canvas::ScreenToCanvas({screen.x, screen.y});
}

// Gathers what the projection in OnCanvas depends on, for LateUpdate to compare. Anything new that
// affects the projection must be added here, or badges of standing heroes keep an outdated
// position.
WorldMarks::View WorldMarks::CurrentView() {
  const Screen& screen = Engine::Current().screen();
  const Camera* camera = Camera::main.Get();
  if (!camera) return {nullptr, 0, 0, screen.width, screen.height};
  return {camera, camera->gameObject()->PoseVersion(), camera->fieldOfView, screen.width, screen.height};
}

void WorldMarks::Awake() {
  // Badges and flights are for the eye alone: where nothing watches the interface none is made.
  watched_ = Engine::Current().Watched();
  if (watched_) GameEvents::OnCollecting.AddListener(this, [this](Vector3 at, bool isCoin) { Fly(at, isCoin); });
  // Registered even when unwatched, because ShowLevel also triggers the haptic pulse.
  GameEvents::OnMergeDone.AddListener(this, [this](int slot, int level) { ShowLevel(slot, level); });
}

void WorldMarks::Fly(Vector3 from, bool isCoin) {
  RectTransform& target = (isCoin ? coinTarget : diamondTarget).Checked();
  // Both ends are fixed at launch, so a camera move does not bend the flight. With the cubic
  // ease-in the piece is only an eighth of the way at half time.
  Vector2 start = OnCanvas(from), end = target.CanvasRect().Center();
  GameObject* piece = Picture(isCoin ? "Coin" : "Diamond", layer.Get(), isCoin ? coinPicture : diamondPicture,
                              Color::White(), start, target.sizeDelta * 0.6f);
  auto* rect = piece->GetComponent<RectTransform>();
  Ref<GameObject> self = piece;
  // Game time, as the pickup's own flight: the piece lands as the counter counts it.
  Tweens::Custom(piece, kFlightSeconds,
                 [rect, start, end](float t) { rect->anchoredPosition = Vector2::LerpUnclamped(start, end, t); })
      .SetEase(Ease::InCubic)
      .OnComplete([self] { Destroy(self.Get()); });
}

// Levels count from 0, so level 2 reads "LEVEL 3". If no hero stands in the slot the title is
// skipped but the haptic pulse still plays.
void WorldMarks::ShowLevel(int slot, int level) {
  PlaceManager* places = PlaceManager::instance.Get();
  if (!places) return;
  for (const auto& hero : places->players)
    if (hero && hero->Slot == slot) {
      UiScript::instance->AddFlyTitle(hero->gameObject()->Position() + Vector3{0, 3.5f, 0},
                                      "LEVEL " + std::to_string(level + 1), titleColour);
      break;
    }
  Engine::Current().haptics().Medium();
}

void WorldMarks::LateUpdate() {
  if (!watched_) return;
  // A badge goes with its hero; a new hero gets one.
  std::erase_if(badges_, [](Badge& b) {
    // An entry whose badge alone is gone is dropped too, and its living hero gets a new badge in
    // the loop below. This must run before that loop: a new hero could occupy a dead one's address
    // and be taken for it.
    if (b.hero && b.badge) return false;
    if (b.badge) Destroy(b.badge.Get());
    return true;
  });
  if (PlaceManager* places = PlaceManager::instance.Get())
    for (const auto& hero : places->players) {
      // Every badge's hero is alive here, so its address alone tells whether it is this hero.
      const Player* live = hero.Get();
      // A hero whose Info is not set yet is passed over and tried again on the next frame.
      if (!live || !live->Info ||
          std::any_of(badges_.begin(), badges_.end(), [live](const Badge& b) { return b.hero.Address() == live; }))
        continue;
      // Read once, when the badge is made. Level 0 gives a bronze badge with "1"; level 5 gives
      // "6" in the last colour, as LevelColour clamps.
      int level = hero->Info->level;
      GameObject* badge = Picture("LevelBadge", layer.Get(), badgePicture, LevelColour(level), {}, {70, 56});
      GameObject* number = GameObject::Create("Number", badge);
      auto* area = number->AddComponent<RectTransform>();
      area->anchorMin = {0, 0};
      area->anchorMax = {1, 1};
      auto* text = number->AddComponent<Text>();
      text->text = std::to_string(level + 1);
      text->fontSize = badgeTextSize;
      text->color = {0.08f, 0.1f, 0.16f, 1};
      badges_.push_back({hero, badge, badge->GetComponent<RectTransform>(), {}, {}, {}});
    }
  // On the deck just in front of the hero's feet.
  const View view = CurrentView();
  for (Badge& b : badges_) {
    const Vector3 at = b.hero->gameObject()->Position() + Vector3{0, 0, -0.7f};
    // Projects again only when the hero or the view has changed. Values that are equal but differ
    // in bits, such as 0 and -0, merely cost one more projection.
    if (!SameBits(at, b.at) || !(view == b.view)) b.at = at, b.view = view, b.onCanvas = OnCanvas(at);
    b.rect->anchoredPosition = b.onCanvas;
  }
}

}  // namespace kg
