#include "platform/engine/Template.h"

#include "platform/engine/Engine.h"

namespace kg {

GameObject* Template::Instantiate(Vector3 position, Quaternion rotation, GameObject* parent) const {
  if (!factory_)
    throw MissingReference("object template " + (name_.empty() ? std::string("(none)") : name_) + " is not set");
  Engine& engine = Engine::Current();
  engine.BeginConstruction();
  GameObject* object = nullptr;
  try {
    object = factory_();
    if (parent) object->SetParent(parent, false);
    object->SetPosition(position);
    object->SetRotation(rotation);
  } catch (...) {
    engine.EndConstruction();
    throw;
  }
  engine.EndConstruction();
  return object;
}

}  // namespace kg
