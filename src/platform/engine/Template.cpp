/*
 * Turns a template into a placed object by running its factory between the engine's
 * BeginConstruction and EndConstruction.
 */
#include "platform/engine/Template.h"

#include "platform/engine/Engine.h"

namespace kg {

const std::string& Template::Name() const {
  static const std::string none;
  return def_ ? def_->name : none;
}

GameObject* Template::Instantiate(Vector3 position, Quaternion rotation, GameObject* parent) const {
  if (!*this)
    throw MissingReference("object template " + (Name().empty() ? std::string("(none)") : Name()) + " is not set");
  Engine& engine = Engine::Current();
  if (def_->use == Use::kEyeOnly && !engine.Watched()) return nullptr;
  engine.BeginConstruction();
  GameObject* object = nullptr;
  try {
    object = def_->factory();
    if (parent) object->SetParent(parent, false);
    // Set after the parent, because these are world values.
    object->SetPosition(position);
    object->SetRotation(rotation);
  } catch (...) {
    // Begin and end must stay paired, so a throwing factory closes the construction before the
    // error goes on.
    engine.EndConstruction();
    throw;
  }
  engine.EndConstruction();
  return object;
}

}  // namespace kg
