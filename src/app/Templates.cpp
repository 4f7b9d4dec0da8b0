#include "app/Templates.h"

#include "battle/Box.h"
#include "battle/Bullet.h"
#include "battle/Enemy.h"
#include "battle/EnemyGroup.h"
#include "battle/Gun.h"
#include "battle/HPBar.h"
#include "battle/Player.h"
#include "platform/data/Format.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Presentation.h"
#include "platform/physics/Physics.h"
#include "ui/UiTheme.h"
#include "world/Coin.h"
#include "world/ExplodeScript.h"
#include "world/GroundAnchor.h"
#include "world/GroundPos.h"
#include "world/SceneBehaviours.h"
#include "world/SkinView.h"

namespace kg::templates {

namespace {

// The layers and contact masks the templates give their objects, looked up by name once instead of
// for every object made (bullets, casings and effects are made by the thousand).
struct NamedLayers {
  int units = Layers::NameToLayer("Units");
  int effects = Layers::NameToLayer("Effects");
  int pickups = Layers::NameToLayer("Pickups");
  uint32_t shieldMask = Layers::Mask({"Shield"});
  uint32_t groundMask = Layers::Mask({"Ground"});
};
const NamedLayers& Named() {
  static const NamedLayers layers;
  return layers;
}

GameObject* Child(GameObject* parent, const std::string& name, Vector3 at = {}) {
  GameObject* o = GameObject::Create(name, parent);
  o->SetLocalPosition(at);
  return o;
}

MeshRenderer* Mesh(GameObject* o, const std::string& kind, Color color = Color::White()) {
  auto* m = o->AddComponent<MeshRenderer>();
  m->mesh = kind;
  m->color = color;
  return m;
}

// A unit's root: on the units' layer, with the collider that taps and rays find.
GameObject* UnitRoot(const std::string& name, float scale) {
  GameObject* o = GameObject::Create(name);
  o->SetLayer(Named().units);
  o->SetLocalScale(Vector3::One() * scale);
  auto* box = o->AddComponent<BoxCollider>();
  box->SetSize({1.2f, 2.f, 1.2f});
  box->SetCenter({0, 1, 0});
  return o;
}

// The bar above a unit: hidden until the first hit. It is for the eye alone: where nothing watches,
// the unit keeps its health's share in a bar with nothing to show (no objects under the unit, which
// would be marked moved at each of its steps).
HPBar* Bar(GameObject* unit, float height, Color fill) {
  if (!Engine::Current().Watched()) return unit->AddComponent<HPBar>();
  GameObject* holder = Child(unit, "HPBar", {0, height, 0});
  GameObject* bar = Child(holder, "Bar");
  Mesh(bar, "hpbar_bg", {0.1f, 0.1f, 0.12f, 0.8f});
  GameObject* fillObject = Child(bar, "Fill");
  Mesh(fillObject, "hpbar_fill", fill);
  auto* hp = holder->AddComponent<HPBar>();
  hp->bar = bar;
  hp->fillImage = fillObject;
  holder->AddComponent<Billboard>();  // upright whatever the unit's lean or the hero's turn
  return hp;
}

Template BulletTemplate(const std::string& name, const std::string& mesh, float speed, bool isExplosion,
                        float rangeExplosion) {
  Template hit = Effect(isExplosion ? "explosion" : "hit");
  return Template(name, [=] {
    GameObject* o = GameObject::Create(name);
    o->SetLayer(Named().effects);
    if (Engine::Current().Watched()) Mesh(o, mesh);  // its model is for the eye alone
    auto* body = o->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    body->contactMask = Named().shieldMask;
    auto* c = o->AddComponent<SphereCollider>();
    c->SetRadius(0.2f);
    c->isTrigger = true;
    auto* b = o->AddComponent<Bullet>();
    b->speed = speed;
    b->fx = hit;
    b->isExplosion = isExplosion;
    b->rangeExplosion = rangeExplosion;
    return o;
  });
}

}  // namespace

Template Effect(const std::string& kind) {
  std::string name = "fx_" + kind;
  return Template(
      name,
      [kind, name] {
        GameObject* o = GameObject::Create(name);
        o->SetLayer(Named().effects);
        o->AddComponent<ParticleSystem>()->kind = kind;
        o->AddComponent<ExplodeScript>();
        return o;
      },
      Template::Use::kEyeOnly);
}

Template Pickup(bool isCoin) {
  const char* name = isCoin ? "Coin" : "Diamond";
  return Template(name, [isCoin, name] {
    GameObject* o = GameObject::Create(name);
    o->SetLayer(Named().pickups);
    Mesh(o, isCoin ? "coin" : "diamond");
    o->AddComponent<SphereCollider>()->SetRadius(0.45f);
    auto* body = o->AddComponent<Rigidbody>();
    body->contactMask = Named().groundMask;
    auto* coin = o->AddComponent<Coin>();
    coin->isCoin = isCoin;
    coin->rb = body;
    return o;
  });
}

Template Hero(const HeroSpec& stats, int level) {
  std::string name = Format("Hero{}", level);
  Template bullet = BulletTemplate("HeroBullet", "bullet", stats.bulletSpeed, stats.isExplosion, stats.rangeExplosion);
  // Names and the casings' aim worked out once: a hero is made at every purchase and merge.
  std::string model = Format("hero{}", level);
  Quaternion ejectAim = Quaternion::Euler({-45, 90, 0});
  static const std::string kCasingNames[10] = {"Casing0", "Casing1", "Casing2", "Casing3", "Casing4",
                                               "Casing5", "Casing6", "Casing7", "Casing8", "Casing9"};
  return Template(name, [=] {
    GameObject* o = UnitRoot(name, stats.scale);
    GameObject* spine = Child(o, "Spine", {0, 0, 0});
    spine->AddComponent<SkinView>()->model = Mesh(spine, model);
    // The level's colour on the deck under the hero: bronze, silver, gold, violet, crimson.
    Mesh(Child(o, "LevelRing", {0, 0.02f, 0}), "level_ring", LevelColour(level));
    auto* animator = spine->AddComponent<Animator>();
    GameObject* barrel = Child(spine, "Barrel", {0.25f, 1.3f, 0.9f});
    auto* flash = barrel->AddComponent<ParticleSystem>();
    flash->kind = "muzzle";
    flash->playOnAwake = false;
    // The spent casings are for the eye alone (their colliders are on a layer nothing meets, their
    // bodies move only what is drawn): where nothing watches, the hero has none.
    GameObject* ejector = nullptr;
    GameObject* casings = nullptr;
    if (Engine::Current().Watched()) {
      ejector = Child(spine, "CasingPoint", {0.35f, 1.3f, 0.5f});
      ejector->SetLocalRotation(ejectAim);
      casings = Child(o, "Casings");
      for (const std::string& casingName : kCasingNames) {
        GameObject* casing = Child(casings, casingName);
        casing->SetLayer(Named().effects);
        Mesh(casing, "casing");
        casing->AddComponent<SphereCollider>()->SetRadius(0.05f);
        auto* body = casing->AddComponent<Rigidbody>();
        body->contactMask = Named().groundMask;
        body->decorative = true;
        casing->SetActive(false);
      }
    }
    auto* gun = o->AddComponent<Gun>();
    gun->bullet = bullet;
    gun->barrel = barrel;
    gun->fx = flash;
    gun->animator = animator;
    gun->bulletsContainer = casings;
    gun->bullets_point = ejector;
    auto* player = o->AddComponent<Player>();
    static_cast<HeroSpec&>(*player) = stats;  // the level's record, whole
    player->spine = spine;
    player->hpBar = Bar(o, 2.6f, {0.3f, 0.9f, 0.4f, 1});
    gun->hero = player;
    return o;
  });
}

Template Enemy(const EnemySpec& stats) {
  std::string name = "Enemy_" + stats.name;
  Template bullet = BulletTemplate("EnemyBullet", "bullet_enemy", stats.bulletSpeed, false, 0);
  Template death = Effect("death");
  return Template(name, [=] {
    GameObject* o = UnitRoot(name, stats.scale);
    GameObject* body = Child(o, "Body");
    MeshRenderer* model = Mesh(body, stats.mesh);
    auto* animator = body->AddComponent<Animator>();
    GameObject* barrel = Child(o, "Barrel", {0, 1.2f, -0.8f});
    o->AddComponent<GroundPos>()->layer = Named().groundMask;
    auto* e = o->AddComponent<kg::Enemy>();
    static_cast<EnemySpec&>(*e) = stats;  // the kind's record, whole
    e->animator = animator;
    e->body = model;
    e->deadFx = death;
    e->hpBar = Bar(o, 2.4f, {0.95f, 0.3f, 0.25f, 1});
    e->bullet = bullet;
    e->barrel = barrel;
    return o;
  });
}

// Each kind named in a row or a box placement must exist in `battle`, since the result of the
// lookup is dereferenced at once.
Template Wave(const WaveSpec& stats, const BattleContent& battle) {
  // One template per row, placed at each of its members' positions: a copy of a factory copies its records whole.
  struct Row {
    Template member;
    std::vector<Vector3> at;
  };
  std::vector<Row> rows;
  for (const WaveRow& row : stats.rows) {
    Row& r = rows.emplace_back(Row{Enemy(*battle.Enemy(row.kind)), {}});
    // Spreads the row evenly about x 0: a count of 4 with spacing 2 gives -3, -1, 1, 3, and a
    // count of 1 gives 0. A count of 0 leaves the row without positions, so nothing is spawned for
    // it.
    for (int i = 0; i < row.count; ++i)
      r.at.push_back({(static_cast<float>(i) - static_cast<float>(row.count - 1) / 2.f) * row.spacing, 0, row.z});
  }
  for (const BoxPlacement& box : stats.boxes) rows.push_back({Box(*battle.Obstacle(box.kind)), {{box.x, 0, box.z}}});
  // Moves the rows into the factory, which then owns them and can build the wave more than once;
  // the local list must not be used after this line.
  auto build = [speed = stats.speed, isBoss = stats.isBoss, bossPos = stats.bossPos, rows = std::move(rows)] {
    GameObject* o = GameObject::Create("Wave");
    auto* group = o->AddComponent<EnemyGroup>();
    group->speed = speed;
    group->isBoss = isBoss;
    group->bossPos = bossPos;
    for (const Row& r : rows)
      for (Vector3 at : r.at) r.member.Instantiate(at, Quaternion::Identity(), o);
    return o;
  };
  return Template("Wave", std::move(build));
}

namespace {
// A piece thrown off a hit box: it flies, rests on the ground, then falls through it and goes. For the
// eye alone: its collider is on the effects layer, which nothing meets, and its body is decorative.
Template Debris(const std::string& mesh) {
  return Template(
      "Debris",
      [mesh] {
        GameObject* o = GameObject::Create("Debris");
        o->SetLayer(Named().effects);
        o->SetLocalScale(Vector3::One() * 0.35f);
        Mesh(o, "debris")->variant = mesh == "rock" ? 1 : 0;
        o->AddComponent<SphereCollider>()->SetRadius(0.5f);
        auto* body = o->AddComponent<Rigidbody>();
        body->contactMask = Named().groundMask;
        body->decorative = true;
        o->AddComponent<DestroyDelay>()->rbFall = true;
        return o;
      },
      Template::Use::kEyeOnly);
}
}  // namespace

Template Box(const ObstacleSpec& stats) {
  Template debris = Debris(stats.mesh);
  Template fx = Effect(stats.isRock ? "smoke" : "death");
  return Template("Box_" + stats.name, [stats, debris, fx] {
    GameObject* o = GameObject::Create("Box_" + stats.name);
    o->SetLayer(Named().units);
    o->SetLocalScale(Vector3::One() * stats.scale);
    Mesh(o, stats.mesh)->variant = stats.variant;
    o->AddComponent<BoxCollider>()->SetSize({1.2f, 1.2f, 1.2f});
    auto* anchor = o->AddComponent<GroundAnchor>();  // before the box takes its rest scale
    anchor->layer = Named().groundMask;
    anchor->lift = 0.6f * stats.scale;
    // The bar hangs from a holder at the box's centre that keeps upright, so it stays above a spinning crate.
    HPBar* bar = Bar(o, 0.f, {0.95f, 0.75f, 0.2f, 1});
    if (bar->bar) {
      bar->bar->SetLocalPosition({0, 1.4f, 0});
      bar->gameObject()->AddComponent<Billboard>();
    }
    auto* box = o->AddComponent<kg::Box>();
    static_cast<ObstacleSpec&>(*box) = stats;  // the kind's record, whole
    box->hpBar = bar;
    box->deadFx = fx;
    box->damagepart = debris;
    return o;
  });
}

}  // namespace kg::templates
