#include "platform/engine/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/data/Format.h"

namespace kg {

Engine* Engine::current_ = nullptr;
Clock* Clock::running = nullptr;

Engine::Engine(Config config)
    : config_(std::move(config)),
      random_(config_.seed),
      saveStore_(config_.dataDir),
      preferences_(config_.configDir.empty() ? std::filesystem::path{} : config_.configDir / "preferences.json") {
  config_.app.persistentDataPath = config_.dataDir.string();
  physics_.drawn = config_.rendered;
  previous_ = current_;
  current_ = this;
  Clock::running = &clock_;
}

Engine::~Engine() {
  TearDownSilently();
  current_ = previous_;
  Clock::running = previous_ ? &previous_->clock_ : nullptr;
}

void Engine::NoEngine() { throw std::logic_error("no engine is running"); }

void Engine::LogCallbackError(const Object* who, const char* callback, const char* what) {
  log_.Error(Format("{} (in {}.{})", what, who ? TypeName(typeid(*who)) : "engine", callback));
}

std::vector<Component*>& Engine::IndexList(const void* kind) {
  if (std::vector<Component*>* list = IndexListIfAny(kind)) return *list;
  return index_.emplace_back(kind, std::vector<Component*>{}).second;
}

std::vector<Component*>* Engine::IndexListIfAny(const void* kind) {
  for (auto& [k, list] : index_)
    if (k == kind) return &list;
  return nullptr;
}

const std::vector<Component*>& Engine::Indexed(const void* kind) const {
  static const std::vector<Component*> none;
  for (auto& [k, list] : index_)
    if (k == kind) return list;
  return none;
}

// ---- Scenes ---------------------------------------------------------------------------------------

void Engine::RegisterScene(std::string name, std::function<void()> build) {
  scenes_.push_back({std::move(name), std::move(build)});
}

int Engine::SceneIndex(const std::string& name) const {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return -1;
}

const std::string& Engine::ActiveSceneName() const {
  static const std::string none;
  return activeScene_ >= 0 ? scenes_[static_cast<size_t>(activeScene_)].name : none;
}

void Engine::Boot(int buildIndex) { BuildScene(buildIndex); }

void Engine::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= SceneCount())
    throw std::out_of_range(Format("no scene with build index {} (the build has {})", buildIndex, SceneCount()));
  pendingScene_ = buildIndex;
}

void Engine::LoadScene(const std::string& name) {
  int index = SceneIndex(name);
  if (index < 0) throw std::out_of_range("no scene named \"" + name + "\" in the build");
  pendingScene_ = index;
}

void Engine::BuildScene(int index) {
  if (index < 0 || index >= SceneCount()) throw std::out_of_range(Format("no scene with build index {}", index));
  activeScene_ = index;
  sceneFrames_ = 0;
  BeginConstruction();
  Guard(nullptr, scenes_[static_cast<size_t>(index)].name.c_str(), scenes_[static_cast<size_t>(index)].build);
  EndConstruction();
}

// ---- Objects and lifecycle -----------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* object = owned.get();
  object->serial_ = nextSerial_++;
  object->place_ = objects_.Add(object->serial_, std::move(owned));
  peakObjects_ = std::max(peakObjects_, objects_.Live());
  if (parent) {
    object->parent_ = parent;
    parent->children_.push_back(object);
    object->activeInHierarchy_ = parent->activeInHierarchy_;
  }
  return object;
}

void Engine::MarkDestroy(GameObject* object) {
  if (object->dying_) return;
  object->dying_ = true;
  dying_.push_back(object);
  for (GameObject* child : object->children_) MarkDestroy(child);
}

void Engine::MarkPersistent(GameObject* object) {
  while (object->parent_) object = object->parent_;
  object->persistent_ = true;
}

std::vector<GameObject*> Engine::Roots() const {
  std::vector<GameObject*> roots;
  for (auto& [serial, o] : objects_)
    if (o && !o->parent_) roots.push_back(o.get());
  return roots;
}

void Engine::ComponentAdded(Component* component, unsigned traits, const void* kind) {
  if (traits & Trait::Indexed) IndexList(kind).push_back(component);
  auto* b = component->AsBehaviour();
  if (!b) return;
  b->order_ = nextOrder_++;
  b->behaviourPlace_ = behaviours_.Add(b->order_, b);
  if (config_.rendered || !(traits & Trait::PresentationOnly)) {
    b->listedForUpdate_ = (traits & Trait::HasUpdate) != 0;
    b->listedForLateUpdate_ = (traits & Trait::HasLateUpdate) != 0;
    if (b->listedForUpdate_) b->updatePlace_ = updates_.Add(b->order_, b);
    if (b->listedForLateUpdate_) b->lateUpdatePlace_ = lateUpdates_.Add(b->order_, b);
  }
  if (constructing_ > 0)
    pendingWake_.push_back(b);
  else if (b->gameObject()->ActiveInHierarchy()) {
    WakeUp(b);
    Enable(b);
  }
}

void Engine::EndConstruction() {
  if (--constructing_ > 0) return;
  // Callbacks may build more objects (a new scope); take the list as it stands. The list's storage
  // goes back to it afterwards, so that a template's copy allocates no list.
  std::vector<Behaviour*> wake;
  wake.swap(pendingWake_);
  for (Behaviour* b : wake) {
    if (b->gameObject()->IsDestroyed() || !b->gameObject()->ActiveInHierarchy()) continue;
    WakeUp(b);
    Enable(b);
  }
  if (pendingWake_.empty()) {
    wake.clear();
    pendingWake_.swap(wake);
  }
}

void Engine::WakeUp(Behaviour* b) {
  if (b->awake_) return;
  b->awake_ = true;
  Guard(b, "Awake", [b] { b->Awake(); });
  pendingStart_.push_back(b);
}

void Engine::Enable(Behaviour* b) {
  if (!b->enabled_ || b->enableCalled_ || !b->gameObject()->ActiveInHierarchy() || b->gameObject()->IsDestroyed())
    return;
  b->enableCalled_ = true;
  Guard(b, "OnEnable", [b] { b->OnEnable(); });
}

void Engine::Disable(Behaviour* b) {
  if (!b->enableCalled_) return;
  b->enableCalled_ = false;
  Guard(b, "OnDisable", [b] { b->OnDisable(); });
}

void Engine::ActivationChanged(GameObject* object, bool nowActive) {
  if (constructing_ > 0) {
    // The scope's end wakes what is active then; a deactivation still ends the routines.
    if (!nowActive)
      for (auto& c : object->components_)
        if (auto* b = c->AsBehaviour()) ++b->epoch_;
    return;
  }
  for (size_t i = 0; i < object->components_.size(); ++i) {
    auto* b = object->components_[i]->AsBehaviour();
    if (!b) continue;
    if (nowActive) {
      WakeUp(b);
      Enable(b);
    } else {
      ++b->epoch_;
      Disable(b);
    }
  }
}

void Engine::BehaviourEnabledChanged(Behaviour* b) {
  if (!b->awake_) return;
  if (b->enabled_)
    Enable(b);
  else
    Disable(b);
}

void Engine::SetPaused(bool paused) {
  paused_ = paused;
  audio_.SetAppPaused(paused);
  if (paused) analytics_.Flush();  // the app may not come back: what waits leaves now
  for (size_t i = 0; i < behaviours_.Size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->awake_ && b->gameObject()->ActiveInHierarchy() && !b->gameObject()->IsDestroyed())
      Guard(b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
  }
}

// ---- The frame ---------------------------------------------------------------------------------------

void Engine::Tick(float unscaledStep) {
  if (hasQuit_) return;
  // A paused app is stopped, as a phone stops one in the background: its clocks and its world wait.
  // Its sound output still counts the time, in silence.
  if (paused_) {
    if (quitRequested_) EndOfFrame();
    audio_.EndFrame(unscaledStep);
    return;
  }
  clock_.Advance(unscaledStep);
  ++sceneFrames_;
  input_.BeginFrame();
  // Widgets take taps first; what they leave is cast into the world.
  for (EngineModule* m : modules_) Guard(nullptr, "input", [m] { m->InputStep(); });
  Guard(nullptr, "input", [this] { physics_.InputStep(); });
  Guard(nullptr, "physics", [this] { physics_.PhysicsStep(clock_.deltaTime); });
  for (EngineModule* m : modules_) Guard(nullptr, "physics", [&] { m->PhysicsStep(clock_.deltaTime); });
  RunStarts();
  RunUpdates<false>();
  scheduler_.RunDue(clock_.time, clock_.unscaledTime, clock_.frameCount,
                    [this](Behaviour& host, const std::function<void()>& action) { Guard(&host, "wait", action); });
  tweens_.Step(clock_.deltaTime, clock_.unscaledDeltaTime, clock_.frameCount,
               [this](const char* what) { LogCallbackError(nullptr, "tween", what); });
  RunUpdates<true>();
  EndOfFrame();
  audio_.EndFrame(unscaledStep);
}

void Engine::RunStarts() {
  if (pendingStart_.empty()) return;
  std::vector<Behaviour*>& waiting = stillWaiting_;  // kept, with its storage, between frames
  waiting.clear();
  // Index loop: a Start may create behaviours, which start in this same pass.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Behaviour* b = pendingStart_[i];
    if (b->gameObject()->IsDestroyed()) continue;
    if (!b->IsActiveAndEnabled()) {
      waiting.push_back(b);
      continue;
    }
    b->started_ = true;
    Guard(b, "Start", [b] { b->Start(); });
  }
  pendingStart_.swap(waiting);
}

template <bool kLate>
void Engine::RunUpdates() {
  const size_t count = (kLate ? lateUpdates_ : updates_).Size();  // behaviours made in this pass have not started
  // One handler for the whole pass instead of one set up around each call: a callback that throws is
  // logged, and the pass goes on after it, from its place in the list (places hold until the end of the
  // frame; behaviours made meanwhile are added after them).
  size_t from = 0;
  auto failed = [&](const char* what) {
    LogCallbackError(updating_, kLate ? "LateUpdate" : "Update", what);
    from = size_t{kLate ? updating_->lateUpdatePlace_ : updating_->updatePlace_} + 1;
  };
  while (from < count) Catching([&] { from = UpdateFrom<kLate>(from, count); }, failed);
}

template <bool kLate>
size_t Engine::UpdateFrom(size_t from, size_t count) {
  const CreationList<Behaviour*>& list = kLate ? lateUpdates_ : updates_;
  // Each behaviour and its object lie apart in memory: in a long list (a battle's hundreds of units and
  // bullets), asking for those a few steps ahead lets their loads overlap the updates before them
  // instead of each update waiting for its own. A short list's behaviours stay in the cache from frame
  // to frame, and asking ahead only costs time there.
  constexpr size_t kAhead = 4, kLongList = 256;
  const size_t askAheadBelow = count > kLongList ? count : 0;
  for (size_t i = from; i < count; ++i) {
    // One test of the end for both: the last few behaviours' objects are not asked for ahead.
    if (i + 2 * kAhead < askAheadBelow) {
      __builtin_prefetch(list[i + 2 * kAhead]);
      if (const Behaviour* ahead = list[i + kAhead]) __builtin_prefetch(ahead->gameObject());
    }
    Behaviour* b = list[i];
    if (!b || !b->started_ || !b->enabled_) continue;
    GameObject* o = b->gameObject();
    if (!o->activeInHierarchy_ || o->dying_) continue;
    updating_ = b;
    if constexpr (kLate)
      b->LateUpdate();
    else
      b->Update();
  }
  return count;
}

void Engine::EndOfFrame() {
  DestroyMarked();
  if (quitRequested_) {
    for (auto& [serial, o] : objects_)
      if (o) MarkDestroy(o.get());
    DestroyMarked();
    hasQuit_ = true;
    return;
  }
  if (pendingScene_ >= 0) {
    int next = pendingScene_;
    pendingScene_ = -1;
    for (GameObject* root : Roots())
      if (!root->persistent_) MarkDestroy(root);
    DestroyMarked();
    BuildScene(next);
  }
}

void Engine::DestroyMarked() {
  // Callbacks of dying behaviours may destroy more; keep going until nothing is left.
  while (!dying_.empty()) {
    std::vector<GameObject*>& batch = dyingBatch_;  // kept, with its storage, between frames
    batch.clear();
    batch.swap(dying_);
    for (GameObject* o : batch)
      for (size_t i = 0; i < o->components_.size(); ++i)
        if (auto* b = o->components_[i]->AsBehaviour()) {
          Disable(b);
          if (b->awake_) Guard(b, "OnDestroy", [b] { b->OnDestroy(); });
        }
    for (GameObject* o : batch) {
      physics_.ObjectDestroyed(*o);
      for (EngineModule* m : modules_) m->ObjectDestroyed(*o);
      if (o->parent_ && !o->parent_->dying_) std::erase(o->parent_->children_, o);
    }
    // Out of every list, while the dying objects still exist to be asked; freed in creation order.
    std::sort(batch.begin(), batch.end(),
              [](const GameObject* a, const GameObject* b) { return a->serial_ < b->serial_; });
    std::vector<std::unique_ptr<GameObject>> freed;
    freed.reserve(batch.size());
    for (GameObject* o : batch) {
      for (auto& c : o->components_)
        if (auto* b = c->AsBehaviour()) {
          behaviours_.Remove(b->order_, b->behaviourPlace_);
          if (b->listedForUpdate_) updates_.Remove(b->order_, b->updatePlace_);
          if (b->listedForLateUpdate_) lateUpdates_.Remove(b->order_, b->lateUpdatePlace_);
        }
      freed.push_back(objects_.Remove(o->serial_, o->place_));
    }
    // Every dying component leaves its class's list: only those lists are searched. The objects the
    // callbacks above marked (the next batch) are dying already and leave with this one.
    std::vector<std::vector<Component*>*>& touched = touchedIndexes_;
    touched.clear();
    for (const std::vector<GameObject*>* dying : {&batch, &dying_})
      for (GameObject* o : *dying)
        for (auto& c : o->components_)
          if (std::vector<Component*>* list = IndexListIfAny(GameObject::KindOf(*c));
              list && std::find(touched.begin(), touched.end(), list) == touched.end())
            touched.push_back(list);
    auto dead = [](const Component* c) { return c->gameObject()->dying_; };
    for (std::vector<Component*>* list : touched) std::erase_if(*list, dead);
    std::erase_if(pendingStart_, dead);
    std::erase_if(pendingWake_, dead);
  }
  behaviours_.SqueezeIfSparse([](Behaviour* b, uint32_t place) { b->behaviourPlace_ = place; });
  updates_.SqueezeIfSparse([](Behaviour* b, uint32_t place) { b->updatePlace_ = place; });
  lateUpdates_.SqueezeIfSparse([](Behaviour* b, uint32_t place) { b->lateUpdatePlace_ = place; });
  objects_.SqueezeIfSparse([](const std::unique_ptr<GameObject>& o, uint32_t place) { o->place_ = place; });
}

void Engine::TearDownSilently() {
  behaviours_.Clear();
  index_.clear();
  updates_.Clear();
  lateUpdates_.Clear();
  pendingStart_.clear();
  pendingWake_.clear();
  dying_.clear();
  objects_.Clear();
}

// ---- Facades ---------------------------------------------------------------------------------------

namespace SceneManager {
void LoadScene(int buildIndex) { Engine::Current().LoadScene(buildIndex); }
void LoadScene(const std::string& name) { Engine::Current().LoadScene(name); }
int SceneCountInBuildSettings() { return Engine::Current().SceneCount(); }
int ActiveSceneBuildIndex() { return Engine::Current().ActiveSceneIndex(); }
const std::string& ActiveSceneName() { return Engine::Current().ActiveSceneName(); }
}  // namespace SceneManager

namespace Time {
void NoEngine() { Engine::NoEngine(); }
}  // namespace Time

namespace Application {
const std::string& ProductName() { return Engine::Current().app().productName; }
bool WasRestored() { return Engine::Current().app().restored; }
const std::string& Version() { return Engine::Current().app().version; }
const std::string& PersistentDataPath() { return Engine::Current().app().persistentDataPath; }
void Quit() { Engine::Current().Quit(); }
}  // namespace Application

}  // namespace kg
