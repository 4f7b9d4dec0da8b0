#include "platform/engine/GameObject.h"

#include <algorithm>
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"

namespace kg {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

// The class's own name, without its namespaces or the function it is local to, read from the compiler's
// name for it ("5Enemy", "N2kg5EnemyE", "ZN2kg4TestEvE5Local"): the game's classes are plain names.
// Anything else (a template) keeps the compiler's name; a full demangler would add a tenth to the
// browser build's download for error lines alone.
std::string TypeName(const std::type_info& type) {
  std::string_view mangled = type.name(), last;
  if (mangled.substr(0, 1) == "Z") {  // local to a function: "Z<function>E<length><name>"
    for (size_t length = 1; length + 2 <= mangled.size(); ++length) {
      std::string digits = std::to_string(length);
      size_t name = mangled.size() - length;
      if (name < digits.size() + 1 || mangled.substr(name - digits.size(), digits.size()) != digits) continue;
      if (mangled[name - digits.size() - 1] == 'E') return std::string(mangled.substr(name));
    }
    return std::string(mangled);
  }
  size_t at = mangled.substr(0, 1) == "N" ? 1 : 0;
  if (mangled.substr(at, 2) == "St") at += 2;  // std::
  while (at < mangled.size() && mangled[at] >= '0' && mangled[at] <= '9') {
    size_t length = 0;
    for (; at < mangled.size() && mangled[at] >= '0' && mangled[at] <= '9'; ++at)
      length = length * 10 + (mangled[at] - '0');
    if (length > mangled.size() - at) return std::string(mangled);
    last = mangled.substr(at, length);
    at += length;
  }
  bool whole = mangled[0] == 'N' ? at + 1 == mangled.size() && mangled[at] == 'E' : at == mangled.size();
  return whole && !last.empty() ? std::string(last) : std::string(mangled);
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  return Engine::Current().CreateObject(std::move(name), parent);
}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> component, unsigned traits, const void* kind) {
  component->owner_ = this;
  component->kind_ = kind;
  Component* raw = component.get();
  if (components_.empty()) components_.reserve(4);  // most objects carry up to four: one allocation
  components_.push_back(std::move(component));
  Engine::Current().ComponentAdded(raw, traits, kind);
}

void GameObject::CollidersMoved() { Engine::Current().physics().Moved(layer_); }

void GameObject::SetLayer(int layer) {
  if (layer == layer_) return;
  // Physics keeps colliders by layer: move this object's live colliders to the new one.
  std::vector<Collider*> live;
  for (auto& c : components_)
    if (auto* collider = As<Collider>(c.get()); collider && collider->IsActiveAndEnabled()) live.push_back(collider);
  PhysicsWorld& physics = Engine::Current().physics();
  for (Collider* c : live) physics.Unregister(c);
  layer_ = layer;
  for (Collider* c : live) physics.Register(c);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    Engine::Current().ActivationChanged(this, now);
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
}

const GameObject::Pose& GameObject::DerivePose() const {
  if (!parent_) {
    // Field by field: a whole copy reads 16 bytes at a time across the position just stored in two
    // smaller pieces (a bullet's move), and waits for those stores to finish. A root that only moved
    // keeps its rotation and scale.
    pose_.position = localPosition_;
    if ((kept_ & kTurnKept) != kTurnKept) {
      pose_.rotation = localRotation_;
      pose_.scale = localScale_;
      ++turnVersion_;
    }
    kept_ = kOffsetKept | kRotationKept | kScaleKept;
  } else {
    const Pose& p = parent_->WorldPose();
    if (parent_->turnVersion_ != parentTurn_) {
      parentTurn_ = parent_->turnVersion_;
      kept_ = 0;
    }
    if (!(kept_ & kOffsetKept)) offset_ = p.rotation * Vector3::Scale(p.scale, localPosition_);
    if (!(kept_ & kRotationKept)) pose_.rotation = p.rotation * localRotation_;
    if (!(kept_ & kScaleKept)) pose_.scale = Vector3::Scale(p.scale, localScale_);
    if ((kept_ & kTurnKept) != kTurnKept) ++turnVersion_;
    kept_ = kOffsetKept | kRotationKept | kScaleKept;
    pose_.position = p.position + offset_;
  }
  poseDirty_ = false;
  ++poseVersion_;
  return pose_;
}

Vector3 GameObject::InverseTransformPoint(const Vector3& world) const {
  const Pose& pose = WorldPose();
  Vector3 s = pose.scale;
  Vector3 p = Quaternion::Inverse(pose.rotation) * (world - pose.position);
  // Most parents are not scaled, and a quotient by 1 is the number itself: no divisions to wait for.
  if (s.x == 1 && s.y == 1 && s.z == 1) return p;
  return {s.x != 0 ? p.x / s.x : 0, s.y != 0 ? p.y / s.y : 0, s.z != 0 ? p.z / s.z : 0};
}

void GameObject::SetPosition(const Vector3& world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void GameObject::SetRotation(const Quaternion& world) {
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->Rotation()) * world : world);
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) throw std::invalid_argument("cannot parent " + name_ + " under its own descendant");
  Vector3 pos = Position(), scale = LossyScale();
  Quaternion rot = Rotation();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  poseDirty_ = false;  // force the marking below to reach every descendant
  LocalChanged(kOffsetKept | kRotationKept | kScaleKept);
  if (keepWorldPose) {
    SetPosition(pos);
    SetRotation(rot);
    Vector3 ps = parent_ ? parent_->LossyScale() : Vector3::One();
    SetLocalScale({ps.x != 0 ? scale.x / ps.x : 0, ps.y != 0 ? scale.y / ps.y : 0, ps.z != 0 ? scale.z / ps.z : 0});
  }
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

int GameObject::SiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void GameObject::SetAsLastSibling() {
  if (!parent_) return;
  std::vector<GameObject*>& siblings = parent_->children_;
  auto it = std::find(siblings.begin(), siblings.end(), this);
  std::rotate(it, it + 1, siblings.end());
}

GameObject* GameObject::Find(const std::string& name) const {
  for (GameObject* child : children_) {
    if (child->name_ == name) return child;
    if (GameObject* found = child->Find(name)) return found;
  }
  return nullptr;
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

bool GameObject::IsPersistent() const { return parent_ ? parent_->IsPersistent() : persistent_; }

void Destroy(GameObject* object) {
  if (object) Engine::Current().MarkDestroy(object);
}

void DontDestroyOnLoad(GameObject* object) {
  if (object) Engine::Current().MarkPersistent(object);
}

}  // namespace kg
