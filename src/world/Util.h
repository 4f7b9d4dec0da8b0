// Util: the shared instance that offers the one way to run a callback later. A delayed call waits in
// game time and is owned by its host behaviour: it ends, uncalled, with the host's deactivation or
// destruction. The shared object is found or made on first use and survives scene loads.
#pragma once

#include <functional>

#include "platform/engine/Behaviour.h"

namespace kg {

class Util : public Behaviour {
 public:
  static Ref<Util> instance;

  static Util& Instance();
  static void SetInstance(Util* value) { instance = value; }
  // `host` may be empty or gone: the call is then dropped without a word.
  static void DelayCall(const Ref<Behaviour>& host, float time, std::function<void()> action);

  // Copies the pose of each part of `source` onto the part of `ragdollPart` with the same name.
  void ConfigureRagdollPosition(GameObject* ragdollPart, GameObject* source);

 private:
  void StartDelayCall(const Ref<Behaviour>& host, float time, std::function<void()> action);
};

}  // namespace kg
