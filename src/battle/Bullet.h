// Bullet: homes in on its target and deals its damage on arrival, to the target alone or, when it
// explodes, to every enemy in its blast. With its target gone it flies on along its first line of fire
// for a while. A collider on an object named "Shield" stops it.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Template.h"

namespace kg {

class Collider;

class Bullet : public Behaviour {
 public:
  float speed = 20.f;
  Template fx;
  bool isExplosion = false;
  float rangeExplosion = 0.f;
  Ref<GameObject> target;
  float damage = 0.f;
  Vector3 direction;
  float time = 2.f;
  bool kill = false;

  void Init(GameObject* targetObject, float dmg);
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void Finish();
};

}  // namespace kg
