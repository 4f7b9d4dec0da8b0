/*
 * Builds a fixed scene in the current engine and, separately, paints a fixed interface into a
 * batch. BuildShowroom places its objects through small helpers that attach a mesh or a particle
 * system, all between the engine's begin and end of construction. The painter reads nothing from
 * the scene, so a test can draw the same world with or without it. Tests measure regions and
 * colours of the result, so moving things here can change what they find.
 */
#include "Showroom.h"

#include <string>

#include "app/WorldContent.h"
#include "platform/engine/Presentation.h"
#include "render/Models.h"
#include "render/Palette.h"

namespace kg::test {

namespace {

// The kind serves as both object name and mesh key. Position and yaw (degrees about y) are local,
// so they are relative to the parent when one is given.
GameObject* Model(const std::string& kind, Vector3 at, GameObject* parent = nullptr, int variant = 0, float yaw = 0) {
  GameObject* o = GameObject::Create(kind, parent);
  o->SetLocalPosition(at);
  o->SetLocalRotation(Quaternion::Euler({0, yaw, 0}));
  auto* mesh = o->AddComponent<MeshRenderer>();
  mesh->mesh = kind;
  mesh->variant = variant;
  return o;
}

// The battle's health bar: a background object and a fill child scaled along x.
void Bar(GameObject* unit, float height, float fill, Color color) {
  GameObject* bar = GameObject::Create("HPBar", unit);
  bar->SetLocalPosition({0, height, 0});
  auto* back = bar->AddComponent<MeshRenderer>();
  back->mesh = "hpbar_bg";
  back->color = render::palette::kBarBack;
  // The fill hangs under the bar and so follows its position; only its x scale carries the health
  // share, with 1 as full.
  GameObject* fillObject = GameObject::Create("Fill", bar);
  fillObject->SetLocalScale({fill, 1, 1});
  auto* front = fillObject->AddComponent<MeshRenderer>();
  front->mesh = "hpbar_fill";
  front->color = color;
}

void Burst(const std::string& kind, Vector3 at) {
  GameObject* o = GameObject::Create(kind);
  o->SetPosition(at);
  o->AddComponent<ParticleSystem>()->kind = kind;
}

}  // namespace

// Laid out as the battle lays out its level: the camera, the vessel's five slots, heroes scaled by
// level, enemies unturned on the road, pickups resting on their round colliders.
void BuildShowroom(const Content& content, int crowd) {
  // Everything created below belongs to one construction span, closed by EndConstruction at the
  // bottom; an early return added in between would leave it open.
  Engine::Current().BeginConstruction();
  const WorldContent& world = content.World();
  // An index outside the camera settings throws here instead of reading past the list.
  const CameraSettings& view = world.camera.settingses.at(static_cast<size_t>(world.camera.curSettings));
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetPosition(view.offset);  // around the vessel at the origin
  cameraObject->SetRotation(Quaternion::Euler(view.rotation));
  cameraObject->AddComponent<Camera>();

  // The tiles in their scenery colours, without their hills so everything stands on flat ground; one
  // slope aside shows how the hills look.
  for (size_t i = 0; i < world.background.size(); ++i) {
    const BgTile& tile = world.background[i];
    // Tiles are spaced 60 apart along z: the first at -30, the next at 30, then 90.
    Model(tile.mesh, {0, 0, -30.f + 60.f * static_cast<float>(i)})->GetComponent<MeshRenderer>()->color = tile.color;
  }
  GameObject* slope = Model("ground_slope", {-13, 0, 20}, nullptr, 0, 0);
  slope->SetLocalScale({8, 1, 20});
  // Replaces the unturned rotation Model has just set, tilting the slope about z.
  slope->SetLocalRotation(Quaternion::Euler({0, 0, -14}));
  slope->GetComponent<MeshRenderer>()->color = world.background[0].color;

  GameObject* vessel = Model("vessel", {0, 0, 0});
  // Ordered from the middle outwards, so indices 3 and 4 are the two outermost slots.
  const float places[] = {0, -2.4f, 2.4f, -4.8f, 4.8f};
  const float heroScale[] = {1.f, 1.12f, 1.25f, 1.4f, 1.55f};
  for (int i = 0; i < 5; ++i) {
    GameObject* slot = Model("slot", {places[i], 0, 0}, vessel);
    // Any crowd opens all five slots; with none, two locks stand in for heroes.
    if (i >= 3 && crowd == 0) {  // the outer slots are still locked
      Model("lock", {}, slot);
      continue;
    }
    // Gives each slot a different level: 4 in the middle, then 0, 1, 2 and 3 going outwards.
    int level = i == 0 ? 4 : i - 1;
    // Levels 0 to 3 wear variants 0, 3, 6 and 9, and level 4 wears 10, so no two heroes share a
    // skin.
    GameObject* hero = Model("hero" + std::to_string(level), {0, 0.3f, 0}, slot, level == 4 ? 10 : level * 3);
    hero->SetLocalScale(Vector3::One() * heroScale[level]);
    // The fill drops by a fifth per slot, from 1 in the middle to 0.2 at index 4. The bar is the
    // hero's child, so its height grows with the hero's scale.
    Bar(hero, 2.6f, 1.f - 0.2f * static_cast<float>(i), render::palette::kBarHero);
  }
  Model("shield", {}, vessel);

  struct Placed {
    const char* kind;
    Vector3 at;
    float scale;
  };
  const Placed enemies[] = {{"enemy_walker", {-3, 0, 12}, 1},  {"enemy_walker", {-0.5f, 0, 14}, 1},
                            {"enemy_shooter", {3, 0, 16}, 1},  {"enemy_heavy", {-3.5f, 0, 21}, 1.4f},
                            {"enemy_walker", {2.f, 0, 11}, 1}, {"enemy_boss", {1, 0, 30}, 2.2f}};
  for (const Placed& e : enemies) {
    GameObject* enemy = Model(e.kind, e.at);
    enemy->SetLocalScale(Vector3::One() * e.scale);
    Bar(enemy, 2.4f, 0.7f, render::palette::kBarEnemy);
  }
  const char* kinds[] = {"enemy_walker", "enemy_shooter", "enemy_heavy"};
  for (int i = 0; i < crowd; ++i) {
    // Rows of nine, x from -4 to 4, starting behind the boss at z 36 and 1.5 apart. The integer
    // division picks the row: i = 20 gives x = -2 and z = 39. Nine being a multiple of three, each
    // column holds a single kind.
    GameObject* e = Model(kinds[i % 3], {static_cast<float>(i % 9) - 4.f, 0, 36.f + static_cast<float>(i / 9) * 1.5f});
    Bar(e, 2.4f, 0.5f, render::palette::kBarEnemy);
  }

  Model("coin", {-1.8f, 0.45f, 6.5f}, nullptr, 0, 20);
  Model("coin", {-0.6f, 0.45f, 7.5f}, nullptr, 0, -15);
  Model("diamond", {0.9f, 0.45f, 6.8f});
  Model("crate", {5.f, 0, 17});
  Model("rock", {-5.5f, 0, 25});
  Model("debris", {0.5f, 0, 9});
  Model("bullet", {-1.f, 1.6f, 5.5f});
  Model("bullet", {1.2f, 1.6f, 8.f});
  Model("bullet_enemy", {2.5f, 1.2f, 12.f});
  Model("casing", {-2.f, 0.4f, 0.9f});
  // An unknown kind, to show the neutral box that stands in for it.
  Model("no_such_model", {-6.5f, 0, 8});
  // Several bursts sit on things placed above: the explosion and the hit on walkers, the smoke on
  // the heavy enemy, the last two over the inner side slots. They play out with time, so frames
  // must be taken early to catch them.
  Burst("explosion", {2.f, 0.8f, 11});
  Burst("muzzle", {0.4f, 2.2f, 1.6f});
  Burst("hit", {-3, 1.f, 12});
  Burst("smoke", {-3.5f, 1.5f, 21});
  Burst("create", {2.4f, 1.5f, 0});
  Burst("impr", {-2.4f, 1.5f, 0});
  Engine::Current().EndConstruction();
}

// Positions are in canvas units on a height of 1920, not in pixels. Panels are added before the
// icons and text that lie on them.
void PaintShowroomInterface(render::UiBatch& batch) {
  using namespace render::palette;
  using render::TextAlign;
  // Heads-up: coins, diamonds, wave.
  batch.RoundedRect({30, 40, 330, 100}, 50, kPanel);
  batch.Icon("coin", {90, 90}, 64, kGold);
  batch.Text("1,250", {140, 90}, 56, kText, TextAlign::Left, 3, kOutline);
  batch.RoundedRect({380, 40, 300, 100}, 50, kPanel);
  batch.Icon("diamond", {440, 90}, 60, kGem);
  batch.Text("35", {490, 90}, 56, kText, TextAlign::Left, 3, kOutline);
  batch.RoundedRect({940, 40, 100, 100}, 50, kPanel);
  batch.Icon("pause", {990, 90}, 64, kText);
  batch.Text("Wave 12", {540, 230}, 72, kText, TextAlign::Center, 5, kOutline);
  batch.Bar({340, 285, 400, 34}, 0.62f, kBarBack, kGold);
  // The dial's square is centred on (1000, 230), exactly where the bolt goes.
  batch.RadialFill({960, 190, 80, 80}, 40, 0.7f, kButton);
  batch.Icon("bolt", {1000, 230}, 48, kText);
  // Build buttons.
  const char* labels[] = {"Hero", "Merge", "Slot"};
  const char* icons[] = {"plus", "merge", "lock"};
  const char* prices[] = {"15", "40", "120"};
  for (int i = 0; i < 3; ++i) {
    // Three cards 300 wide with gaps of 30, at x = 60, 390 and 720; the third takes the
    // switched-off colour.
    float x = 60.f + 330.f * static_cast<float>(i);
    batch.RoundedRect({x, 1640, 300, 220}, 44, kPanelLight);
    batch.RoundedRect({x + 10, 1650, 280, 140}, 36, i == 2 ? kButtonOff : kButton);
    batch.Icon(icons[i], {x + 70, 1720}, 72, kText);
    batch.Text(labels[i], {x + 120, 1720}, 50, kText, TextAlign::Left, 3, kOutline);
    batch.Icon("coin", {x + 110, 1825}, 44, kGoldDark);
    batch.Text(prices[i], {x + 140, 1825}, 44, kTextDark);
  }
}

}  // namespace kg::test
