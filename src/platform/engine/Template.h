// Object templates: a named factory that builds a fresh object hierarchy (usually from content data).
// "A copy of a template" is one call of the factory, placed and parented like an instantiated prefab;
// the copy's behaviours wake up once it is placed, with every field the factory set.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/GameObject.h"

namespace kg {

class Template {
 public:
  using Factory = std::function<GameObject*()>;
  Template() = default;
  Template(std::string name, Factory factory) : name_(std::move(name)), factory_(std::move(factory)) {}

  const std::string& Name() const { return name_; }
  explicit operator bool() const { return static_cast<bool>(factory_); }

  // A copy at world position `position` with world rotation `rotation`, under `parent` when given.
  // Throws MissingReference when the template is not set.
  GameObject* Instantiate(Vector3 position = {}, Quaternion rotation = Quaternion::Identity(),
                          GameObject* parent = nullptr) const;

 private:
  std::string name_;
  Factory factory_;
};

}  // namespace kg
