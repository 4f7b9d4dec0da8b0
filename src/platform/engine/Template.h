// Object templates: a named factory that builds a fresh object hierarchy (usually from content data).
// "A copy of a template" is one call of the factory, placed and parented like an instantiated prefab;
// the copy's behaviours wake up once it is placed, with every field the factory set. A template for the
// eye alone (an effect, debris) makes nothing where nothing watches (Engine::Watched).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/GameObject.h"

namespace kg {

class Template {
 public:
  using Factory = std::function<GameObject*()>;
  // What a copy is for: the game's rules, or the eye alone (nothing in the game reads the copy: no
  // collider on a layer anything meets, no callback that pays or counts).
  enum class Use { kRules, kEyeOnly };
  Template() = default;
  Template(std::string name, Factory factory, Use use = Use::kRules)
      : def_(std::make_shared<const Def>(Def{std::move(name), std::move(factory), use})) {}

  const std::string& Name() const;
  explicit operator bool() const { return def_ && def_->factory; }

  // A copy at world position `position` with world rotation `rotation`, under `parent` when given.
  // Throws MissingReference when the template is not set. A template for the eye alone gives nullptr
  // where nothing watches.
  GameObject* Instantiate(Vector3 position = {}, Quaternion rotation = Quaternion::Identity(),
                          GameObject* parent = nullptr) const;

 private:
  struct Def {
    std::string name;
    Factory factory;
    Use use;
  };
  // Shared and never changed: behaviours hold templates as fields (every bullet its hit effect), and a
  // copy then costs a count instead of a copy of the factory and what it captured.
  std::shared_ptr<const Def> def_;
};

}  // namespace kg
