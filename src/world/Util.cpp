/*
 * Finds or makes one shared object on demand and passes delayed calls to their host's own
 * routines, keeping no list of them; a separate helper copies a pose between two hierarchies by
 * part name.
 */
#include "world/Util.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Statics.h"

namespace kg {

Ref<Util> Util::instance;
const Statics::OnResetInstance resetUtil{"Util::instance", Util::instance};

Util& Util::Instance() {
  if (instance) return *instance;
  auto found = FindObjectsOfType<Util>();
  if (found.size() == 1) {
    instance = found[0];
    DontDestroyOnLoad(found[0]->gameObject());
    return *instance;
  }
  if (found.size() > 1) {
    Debug::LogError("Have more that one Util in scene. But this is Singleton! Check project.");
    // None of the duplicates is kept: a new object takes their place below.
    for (Util* u : found) Destroy(u->gameObject());
  }
  GameObject* object = GameObject::Create("Util");
  Util* made = object->AddComponent<Util>();
  instance = made;
  DontDestroyOnLoad(object);
  return *made;
}

void Util::DelayCall(const Ref<Behaviour>& host, float time, std::function<void()> action) {
  Instance().StartDelayCall(host, time, std::move(action));
}

void Util::StartDelayCall(const Ref<Behaviour>& host, float time, std::function<void()> action) {
  if (!host || host->gameObject()->IsDestroyed()) return;
  host->StartRoutine(time, [action = std::move(action)] {
    // An empty action is accepted when scheduled and throws only once the delay has run out.
    if (!action) throw MissingReference("delayed call has no callback");
    action();
  });
}

namespace {
// Lists parents before children. An inactive child is left out with its whole subtree, but the
// root is listed even when inactive.
void ListParts(GameObject* root, std::vector<GameObject*>& out) {
  out.push_back(root);
  for (GameObject* child : root->Children())
    if (child->ActiveInHierarchy()) ListParts(child, out);
}
}  // namespace

void Util::ConfigureRagdollPosition(GameObject* ragdollPart, GameObject* source) {
  if (!ragdollPart || !source) throw MissingReference("ConfigureRagdollPosition needs both hierarchies");
  std::vector<GameObject*> parts, sources;
  ListParts(ragdollPart, parts);
  ListParts(source, sources);
  // Going parents first, a child gets its world pose after its parent's is final. The first source
  // of the same name wins; a part without one keeps its pose.
  for (GameObject* part : parts)
    for (GameObject* from : sources)
      if (from->Name() == part->Name()) {
        part->SetPosition(from->Position());
        part->SetRotation(from->Rotation());
        break;
      }
}

}  // namespace kg
