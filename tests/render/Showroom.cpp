#include "Showroom.h"

#include <string>

#include "platform/Presentation.h"
#include "render/Models.h"
#include "render/Palette.h"

namespace kg::test {

namespace {

GameObject* Model(const std::string& kind, Vector3 at, GameObject* parent = nullptr, int variant = 0, float yaw = 0) {
  GameObject* o = GameObject::Create(kind, parent);
  o->SetLocalPosition(at);
  o->SetLocalRotation(Quaternion::Euler({0, yaw, 0}));
  auto* mesh = o->AddComponent<MeshRenderer>();
  mesh->mesh = kind;
  mesh->variant = variant;
  return o;
}

void Bar(GameObject* unit, float height, float fill, Color color) {
  GameObject* bar = GameObject::Create("HPBar", unit);
  bar->SetLocalPosition({0, height, 0});
  auto* mesh = bar->AddComponent<MeshRenderer>();
  mesh->mesh = "hpbar";
  mesh->color = color.WithAlpha(fill);
}

void Burst(const std::string& kind, Vector3 at) {
  GameObject* o = GameObject::Create(kind);
  o->SetPosition(at);
  o->AddComponent<ParticleSystem>()->kind = kind;
}

}  // namespace

void BuildShowroom(int crowd) {
  Engine::Current().BeginConstruction();
  GameObject* cameraObject = GameObject::Create("Camera");
  cameraObject->SetPosition({0, 13.f, -15.5f});
  cameraObject->SetRotation(Quaternion::Euler({34, 0, 0}));
  cameraObject->AddComponent<Camera>();

  GameObject* ground = GameObject::Create("Ground");
  for (int i = 0; i < 3; ++i) Model("ground_" + std::to_string(i), {0, 0, -30.f + 60.f * static_cast<float>(i)}, ground);

  GameObject* vessel = Model("vessel", {0, 0, 0});
  for (int i = 0; i < 5; ++i) {
    float x = -4.4f + 2.2f * static_cast<float>(i);
    Model("slot", {x, 1, 0}, vessel);
    GameObject* hero = Model("hero" + std::to_string(i), {x, 1.1f, 0}, vessel, i == 4 ? 10 : i * 2);
    Bar(hero, 1.2f + 0.2f * static_cast<float>(i), 1.f - 0.15f * static_cast<float>(i), render::palette::kBarHero);
  }
  Model("lock", {-4.4f, 1.1f, -1.3f}, vessel);
  Model("lock", {4.4f, 1.1f, -1.3f}, vessel);
  GameObject* shield = Model("shield", {0, 0.6f, 0.8f}, vessel);
  shield->SetLocalScale({6.2f, 2.6f, 3.4f});

  struct Placed {
    const char* kind;
    Vector3 at;
    float bar;
  };
  const Placed enemies[] = {{"enemy_walker", {-3, 0, 9}, 1.1f},   {"enemy_walker", {-1, 0, 11}, 1.1f},
                            {"enemy_shooter", {2.5f, 0, 12}, 1.8f}, {"enemy_heavy", {-2.5f, 0, 16}, 1.9f},
                            {"enemy_walker", {3.5f, 0, 8.5f}, 1.1f}, {"enemy_boss", {1, 0, 22}, 3.1f}};
  for (const Placed& e : enemies) Bar(Model(e.kind, e.at, nullptr, 0, 180), e.bar, 0.7f, render::palette::kBarEnemy);
  for (int i = 0; i < crowd; ++i) {
    const char* kinds[] = {"enemy_walker", "enemy_shooter", "enemy_heavy"};
    GameObject* e = Model(kinds[i % 3], {static_cast<float>(i % 9) - 4.f, 0, 26.f + static_cast<float>(i / 9) * 1.5f},
                          nullptr, 0, 180);
    Bar(e, 1.5f, 0.5f, render::palette::kBarEnemy);
  }

  Model("coin", {-1.5f, 0.1f, 4.5f}, nullptr, 0, 20);
  Model("coin", {-0.6f, 0.1f, 5.2f}, nullptr, 0, -15);
  Model("diamond", {0.6f, 0.1f, 4.8f});
  Model("crate", {5.f, 0, 13});
  Model("rock", {-5.f, 0, 19});
  Model("debris", {0.5f, 0, 7});
  Model("bullet", {-1.f, 1.6f, 5.5f});
  Model("bullet", {1.2f, 1.6f, 7.f});
  Model("bullet_enemy", {2.f, 1.f, 9.f}, nullptr, 0, 180);
  Model("casing", {-2.f, 1.05f, 0.6f});
  Model("no_such_model", {-6.5f, 0, 6});
  Burst("explosion", {3.5f, 0.6f, 8.5f});
  Burst("muzzle", {2.2f, 1.65f, 0.9f});
  Burst("hit", {-3, 0.6f, 9});
  Burst("smoke", {-2.5f, 1.2f, 16});
  Burst("create", {-2.2f, 1.5f, 0});
  Burst("impr", {0, 1.5f, 0});
  Engine::Current().EndConstruction();
}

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
  batch.RadialFill({960, 190, 80, 80}, 40, 0.7f, kButton);
  batch.Icon("bolt", {1000, 230}, 48, kText);
  // Build buttons.
  const char* labels[] = {"Hero", "Merge", "Slot"};
  const char* icons[] = {"plus", "merge", "lock"};
  const char* prices[] = {"15", "40", "120"};
  for (int i = 0; i < 3; ++i) {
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
